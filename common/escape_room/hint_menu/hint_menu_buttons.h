// The buttons around the hint menu: the tool bar button that opens it, its close button, and the
// close button of a hint or answer panel. Both close buttons sit inside the canvas they close,
// whose root's first child carries the canvas's TweenSetting.
#pragma once

#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Tool {

// Opens a new hint menu canvas and starts the showing tweens of its body (the root's first child).
class OpenHintMenuButton : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.Tool.OpenHintMenuButton";
    Platform::AssetRef<Platform::Template> _hintMenuCanvasPrefab;

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Tool

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu {

// Hides the menu's body, then destroys the whole menu.
class CloseHintMenuButton : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.HintMenu.CloseHintMenuButton";

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Hint {

// Hides the hint or answer canvas's body, then destroys the canvas.
class CloseButton : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.Hint.CloseButton";

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Hint
