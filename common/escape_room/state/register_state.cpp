/*
 * Describes StateManager to the component registry under its full type name, exposing only the
 * authored members; the live tables AllStates and ItemFirstGetStates stay out because startup
 * fills them from the save or from these lists.
 */
#include "common/escape_room/state/register_state.h"

#include "common/escape_room/state/state_manager.h"
#include "common/escape_room/state/table_codecs.h"

namespace Quillon::Common::Scripts::EscapeRoom::State {

void RegisterStateComponents() {
    // specialInitStates is an authored table, so its Field call needs the codec from
    // table_codecs.h.
    Platform::ComponentBuilder<StateManager>("StateManager", StateManager::kFullTypeName)
        .Field("stateNameList", &StateManager::stateNameList)
        .Field("specialInitStates", &StateManager::specialInitStates)
        .Field("analyticsClearMysteryStateNameList", &StateManager::analyticsClearMysteryStateNameList)
        .Field("changeStateName", &StateManager::changeStateName)
        .Field("changeState", &StateManager::changeState)
        .Field("itemNameList", &StateManager::itemNameList)
        .Register();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::State
