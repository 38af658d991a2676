// The store of the room being played: the table of named integer states that every object,
// puzzle, navigation handle, inventory slot and hint of the room reads and watches, and the
// per-item "obtained once" flags. It lives in the room's main scene; it loads both tables from the
// save store when it is created (or rebuilds them from the room's authored lists when nothing is
// saved or the saved data no longer fits the room) and saves the states when the app is paused or
// quits.
#pragma once

#include <string>
#include <vector>

#include "common/escape_room/state/notify_dictionary.h"
#include "common/escape_room/state/state_name_dictionary.h"
#include "common/tool/singleton_component.h"
#include "platform/save/save_store.h"

namespace Quillon::Common::Scripts::EscapeRoom::State {

class StateManager : public Scripts::Tool::SingletonSerializedComponent<StateManager> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.State.StateManager";

    StateManager() = default;

    // ---- authored with the room content
    std::vector<std::string> stateNameList;               // every state of the room, in order
    Scripts::Tool::StateNameDictionary specialInitStates;  // initial values other than 0
    std::vector<std::string> analyticsClearMysteryStateNameList;  // writes reported as puzzle clears
    std::string changeStateName;                          // developer aid: ManualChangeState
    int changeState = 0;
    std::vector<std::string> itemNameList;                // every item of the room

    // ---- live tables
    EscapeRoom::Tool::NotifyDictionary<std::string, int> AllStates;
    Platform::SaveBoolMap ItemFirstGetStates;

    // AllStates[key] = value, with notification.
    void SetToAllStates(const std::string& key, int value);
    // Saves a plain copy of AllStates under "<roomId>/AllStates". Both saves are refused, with a
    // warning, in a visit whose saved progress could not be read.
    void SaveStates();
    // Saves a plain copy of ItemFirstGetStates under "<roomId>/ItemFirstGetStates".
    void SaveItemFirstGetStates();
    // Rebuild the tables from the authored lists and save them. Nobody is notified: the reset
    // that calls them reloads the scene afterwards.
    void CreateNewStateData();
    void CreateNewItemFirstGetData();

    // Developer aids, for a debugger or a developer console: write `changeState` to
    // `changeStateName` (with notification), and log every state as "name: value".
    void ManualChangeState();
    void StatesLog() const;

protected:
    void OnCreated() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    // Loads both tables, or rebuilds (and saves) what is missing or damaged. A damaged value is
    // one the store cannot decode or that no longer fits the room; a database that cannot be read
    // throws SaveReadError instead.
    void LoadOrCreateData();
    // The saved state table if it fits the room: as many entries as stateNameList, each listed
    // name present.
    bool LoadSavedStates(const Platform::SaveIntMap& saved);
    void LoadItemFirstGetStates(Platform::SaveStore& store);
    // The tables from the authored lists, in memory only.
    void FillStates();
    void FillItemFirstGetStates();
    void WriteStates();
    void WriteItemFirstGetStates();
    // Reports every write of a puzzle-clear state as "clearMystery".
    void RegisterClearMysteryCallbacks();

    // Only the copy that claimed the singleton saves; a second copy removing itself must not
    // write its empty tables over the room's progress.
    bool isStore_ = false;
    // The saved progress could not be read at the start: saving the in-memory tables would
    // replace progress that may still be there.
    bool savesBlocked_ = false;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::State
