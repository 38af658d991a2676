/*
 * Turns a tap on a spot into a change of view. OnStart wires the click and the state
 * subscriptions, JudgeValidCollider switches the hit area as states change, and MoveRoom checks
 * the input gate and the state conditions before it replaces the view.
 */
#include "common/escape_room/move/move_handler.h"

#include "common/escape_room/move/view_change.h"
#include "common/escape_room/state/state_manager.h"
#include "common/escape_room/ui/state_conditions.h"
#include "common/extension/pointer_event_extension.h"
#include "common/input/input_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Common::Scripts::EscapeRoom::Move {

using State::StateManager;

void MoveHandler::OnStart() {
    // With this flag set nothing is wired, neither the tap nor the hit area rules; MoveRoom is
    // public, so other code can still call it.
    if (isCallAnotherScript) return;
    auto& states = StateManager::RequiredInstance().AllStates;
    for (const std::string& name : rejudgeValidColliderStates)
        observingActions.Add(states.RegistCallback(name, [this](int) { JudgeValidCollider(); }));
    // Sets the hit area for the states as they are at start, without waiting for one of them to
    // change.
    JudgeValidCollider();
    if (!isInvalidTap)
        Extension::PointerEventExtension::AddEventListener(gameObject(), Platform::EventTriggerType::PointerClick, [this] { MoveRoom(); });
}


void MoveHandler::JudgeValidCollider() {
    auto* collider = gameObject().GetComponent<Platform::BoxCollider2D>();
    if (!collider) return;
    // The condition list is read only when the flag is set; without it the collider is enabled.
    const bool disable = isInvalidCollider &&
                         Conditions::FirstListHolds(*invalidColliderStateSetList, StateManager::RequiredInstance().AllStates);
    collider->SetEnabled(!disable);
}

void MoveHandler::MoveRoom() {
    Platform::Log::Info("MoveRoom");
    Input::InputManager* input = Input::InputManager::Instance();
    if (input && (input->IsLoadingRoom() || input->IsDestroyingRoom())) return;
    if (needStateCheck && !Conditions::AnyListHolds(*checkStateSetList, StateManager::RequiredInstance().AllStates)) return;
    const auto next = LoadViewTemplate(gameObject(), nextRoom);
    ReplaceView(gameObject(), *next, seClip);
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::Move
