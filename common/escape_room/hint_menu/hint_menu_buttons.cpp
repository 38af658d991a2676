/*
 * Wires three buttons to the shared dialog patterns, one opening the hint menu and two closing the
 * canvas they sit in.
 */
#include "common/escape_room/hint_menu/hint_menu_buttons.h"

#include "common/ui/dialog_patterns.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Tool {

void OpenHintMenuButton::OnStart() {
    ButtonBase::OnStart();
    // The listener captures the button, so the prefab reference is read at each click, not fixed
    // at start.
    AddClickListener([this] { Base::DialogPatterns::OpenAndShow(world(), _hintMenuCanvasPrefab); });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Tool

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu {

void CloseHintMenuButton::OnStart() {
    ButtonBase::OnStart();
    // Passes the button's own object; HideRoot works out from it which canvas to close.
    AddClickListener([this] { Base::DialogPatterns::HideRoot(gameObject()); });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Hint {

void CloseButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Base::DialogPatterns::HideRoot(gameObject()); });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Hint
