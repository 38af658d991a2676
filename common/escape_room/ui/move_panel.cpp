/*
 * Switches the navigation buttons on and off for the current view and publishes a button's
 * direction when it is clicked. The panel and the buttons do not call each other: a view sets the
 * mode on the panel and listens to each button's own stream.
 */
#include "common/escape_room/ui/move_panel.h"

#include <stdexcept>

#include "common/input/input_manager.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Move {

namespace {
// A reference that resolves to no object is skipped, so a scene may leave a button out.
void SetActive(const Platform::ObjectRef& button, bool active) {
    if (Platform::GameObject* o = button.Get()) o->SetActive(active);
}
}  // namespace

// The scene's panel claims the singleton at once; a second panel removes itself.
void MovePanel::OnCreated() { SetSingleton(); }

void MovePanel::ChangeMoveUI(MoveMode mode) {
    // Every case sets all three buttons, so the result never depends on the mode before.
    switch (mode) {
        case MoveMode::LeftAndRight:
            SetActive(_leftMoveButton, true);
            SetActive(_rightMoveButton, true);
            SetActive(_backMoveButton, false);
            return;
        case MoveMode::Back:
            SetActive(_leftMoveButton, false);
            SetActive(_rightMoveButton, false);
            SetActive(_backMoveButton, true);
            return;
        case MoveMode::None:
            SetActive(_leftMoveButton, false);
            SetActive(_rightMoveButton, false);
            SetActive(_backMoveButton, false);
            return;
    }
    // Reached only by a value outside the enum, such as a number cast to MoveMode.
    throw std::out_of_range("mode");
}

void MoveButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { OnClick(); });
}

void MoveButton::OnClick() {
    // A puzzle's pending clear holds navigation; the press feedback still ran.
    Input::InputManager* input = Input::InputManager::Instance();
    // Without an InputManager nothing blocks the move.
    if (input && !input->CanMoveRoom()) return;
    m_moveButtonSubject.OnNext(buttonType);
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Move
