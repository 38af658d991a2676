// The root component of every view template. When the view starts it sets the navigation
// buttons and answers them with its own neighbour views; a button move creates the neighbour and
// destroys this view, with the input gate closed until the old view is gone and the new one has
// started.
#pragma once

#include "common/escape_room/ui/move_panel.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::Room {

class RoomBase : public Platform::Component {
public:
    using MoveMode = UI::MainGame::Move::MoveMode;
    using ButtonType = UI::MainGame::Move::MoveButton::ButtonType;

    MoveMode moveMode = MoveMode::LeftAndRight;
    std::shared_ptr<const Platform::AudioClip> defaultMoveSe;
    Platform::AssetRef<Platform::Template> leftRoomPrefab;
    std::shared_ptr<const Platform::AudioClip> leftMoveSe;
    std::shared_ptr<const Platform::AudioClip> leftAdditionalSe;
    Platform::AssetRef<Platform::Template> rightRoomPrefab;
    std::shared_ptr<const Platform::AudioClip> rightMoveSe;
    std::shared_ptr<const Platform::AudioClip> rightAdditionalSe;
    Platform::AssetRef<Platform::Template> backRoomPrefab;
    std::shared_ptr<const Platform::AudioClip> backMoveSe;
    std::shared_ptr<const Platform::AudioClip> backAdditionalSe;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void MoveRoom(ButtonType buttonType);
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::Room
