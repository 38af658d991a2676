// How the (state name, required value) conditions authored on room objects, tap-to-move regions
// and inventory items are judged against the room's state table. Each of those classes declares
// its own StateSet record; any record with `stateName` and `stateNum` works here.
#pragma once

#include <vector>

namespace Quillon::Common::Scripts::EscapeRoom::Conditions {

// All conditions hold (an empty list holds). Every condition is read, so a state missing from the
// table is reported even when an earlier condition already failed.
template <class StateSet, class States>
bool AllHold(const std::vector<StateSet>& sets, const States& states) {
    bool all = true;
    for (const StateSet& set : sets)
        if (states[set.stateName] != set.stateNum) all = false;
    return all;
}

// Some inner list holds, evaluating every inner list (an empty outer list never holds).
template <class StateSet, class States>
bool AnyListHolds(const std::vector<std::vector<StateSet>>& lists, const States& states) {
    bool any = false;
    for (const auto& list : lists)
        if (AllHold(list, states)) any = true;
    return any;
}

// Some inner list holds, stopping at the first that does (the hit-area rules).
template <class StateSet, class States>
bool FirstListHolds(const std::vector<std::vector<StateSet>>& lists, const States& states) {
    for (const auto& list : lists)
        if (AllHold(list, states)) return true;
    return false;
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::Conditions
