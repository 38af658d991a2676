/*
 * Finds the puzzle the player is on from the room's clear states and builds the canvas that shows
 * its hint or answer. The index search feeds the name lookup, and the name then comes back through
 * one of two entry points that share CreatePanel. NO_HINT travels the same path as an ordinary
 * name and makes the panel step do nothing.
 */
#include "common/escape_room/hint/hint_manager.h"

#include <stdexcept>

#include "common/constants/constants.h"
#include "common/escape_room/state/state_manager.h"
#include "platform/core/world.h"

namespace Quillon::Common::Scripts::EscapeRoom::Hint {

using State::StateManager;

// Authored order decides, not progress: with clear states {a=1}, {b=1, c=0}, {d=1} the result is
// 1, although the third puzzle is already cleared. Only the value 1 counts as cleared, so a state
// holding 2 still blocks. A puzzle with no clear states is passed over, and an empty list gives
// -1.
int HintManager::GetCurrentHintIndex() const {
    StateManager* store = StateManager::Instance();
    if (!store) throw std::logic_error("HintManager " + gameObject().Path() + " finds no StateManager to read clear states from");
    const auto& states = std::as_const(store->AllStates);
    for (size_t i = 0; i < mysteryInfoList.size(); ++i)
        for (const std::string& name : mysteryInfoList[i].clearCheckStateNames)
            if (states[name] != 1) return static_cast<int>(i);
    return -1;
}

std::string HintManager::GetCurrenHintName() const {
    const int index = GetCurrentHintIndex();
    return index < 0 ? std::string(Constants::NO_HINT) : mysteryInfoList[static_cast<size_t>(index)].targetHintName;
}

void HintManager::CreateHintUI(const std::string& targetHintName) { CreatePanel(targetHintName, false); }

void HintManager::CreateAnswerUI(const std::string& targetHintName) { CreatePanel(targetHintName, true); }

void HintManager::CreatePanel(const std::string& targetHintName, bool answer) {
    if (targetHintName == Constants::NO_HINT) return;
    if (_hintCanvasPrefab.Empty()) throw std::logic_error("HintManager " + gameObject().Path() + " has no _hintCanvasPrefab");
    Platform::GameObject& canvas = world().Instantiate(_hintCanvasPrefab.address);
    // The left test must come first, because the right one already reaches into the first child.
    if (canvas.ChildCount() == 0 || canvas.Child(0).ChildCount() == 0)
        throw std::logic_error("the hint canvas " + canvas.Path() + " has no panel container (its first child's first child)");
    Platform::GameObject& container = canvas.Child(0).Child(0);
    const auto prefabs = hintAnswerUI[targetHintName];
    const auto& panel = answer ? prefabs.answerPrefab : prefabs.hintPrefab;
    if (panel.Empty())
        throw std::logic_error("hintAnswerUI of HintManager " + gameObject().Path() + " has no " +
                               (answer ? "answerPrefab" : "hintPrefab") + " for '" + targetHintName + "'");
    world().Instantiate(panel.address, &container);
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::Hint
