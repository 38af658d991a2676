// The buttons that move the player between a room's scenes outside the main scene: from the
// title into the room, back to the home screen and to the maker's other apps, and from the clear
// scene back to the title. Room scenes are addressed by the room being played at the moment of
// the click ("<roomId>/Scenes/Main").
#pragma once

#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::Button {

// Closes the input gate for the scene change, shows the loading screen and then loads the main
// scene; the main scene's manager fades the screen out and reopens the gate.
class StartGameButton : public Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> _loadingCanvasPrefab;

protected:
    void OnStart() override;
};

// Puts up the room-loading overlay and at once loads the home screen ("Home").
class BackToHomeSceneButton : public Base::ButtonBase {
public:
    static constexpr const char* kHomeScene = "Home";

    Platform::AssetRef<Platform::Template> loadingRoomPrefab;

protected:
    void OnStart() override;
};

// Opens the store page that lists the maker's other apps (a deployment setting).
class OtherAppButton : public Base::ButtonBase {
protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::Button

namespace Quillon::Common::Scripts::EscapeRoom::UI::Clear {

// Shows the loading screen, then loads the room's title scene. Nothing is saved: the clear scene
// holds no progress of its own.
class BackToTitleButton : public Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> _loadingCanvasPrefab;

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Clear
