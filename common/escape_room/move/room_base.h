// The root component of every view template. When the view starts it sets the navigation
// buttons and answers them with its own neighbour views; a button move creates the neighbour and
// destroys this view, with the input gate closed until the old view is gone and the new one has
// started.
#pragma once

#include "common/audio/audio_clip.h"
#include "common/escape_room/ui/move_panel.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::Room {

class RoomBase : public Platform::Component {
public:
    using MoveMode = UI::MainGame::Move::MoveMode;
    using ButtonType = UI::MainGame::Move::MoveButton::ButtonType;

    MoveMode moveMode = MoveMode::LeftAndRight;
    Audio::AudioClipRef defaultMoveSe;
    Platform::AssetRef<Platform::Template> leftRoomPrefab;
    Audio::AudioClipRef leftMoveSe;
    Audio::AudioClipRef leftAdditionalSe;
    Platform::AssetRef<Platform::Template> rightRoomPrefab;
    Audio::AudioClipRef rightMoveSe;
    Audio::AudioClipRef rightAdditionalSe;
    Platform::AssetRef<Platform::Template> backRoomPrefab;
    Audio::AudioClipRef backMoveSe;
    Audio::AudioClipRef backAdditionalSe;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void MoveRoom(ButtonType buttonType);
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::Room
