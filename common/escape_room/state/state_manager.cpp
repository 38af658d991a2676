#include "common/escape_room/state/state_manager.h"

#include <map>
#include <optional>

#include "common/escape_room/state/game_manager.h"
#include "common/extension/analytics_handler.h"
#include "platform/core/log.h"

namespace Quillon::Common::Scripts::EscapeRoom::State {

namespace Log = Platform::Log;
using Platform::SaveBoolMap;
using Platform::SaveIntMap;
using Platform::SaveReadError;
using Platform::SaveValueError;
using Platform::SaveStore;

namespace {
constexpr const char* kStatesKey = "AllStates";
constexpr const char* kItemFlagsKey = "ItemFirstGetStates";
}  // namespace

void StateManager::OnCreated() {
    if (!SetSingleton()) return;
    isStore_ = true;
    try {
        LoadOrCreateData();
    } catch (const SaveReadError& e) {
        // Nothing is known about what the database holds, so it is not damage: the room plays
        // from its initial states and this visit never saves them over the player's progress.
        Log::Error(std::string(e.what()) + "; the room starts from its initial states and its saved progress is left alone");
        savesBlocked_ = true;
        FillStates();
        FillItemFirstGetStates();
    }
    RegisterClearMysteryCallbacks();
}

void StateManager::LoadOrCreateData() {
    SaveStore& store = SaveStore::Current();
    const std::string statesKey = GameManager::RoomKey(kStatesKey);
    if (!store.KeyExists(statesKey)) {
        CreateNewStateData();
        CreateNewItemFirstGetData();
        return;
    }
    std::optional<SaveIntMap> saved;
    try {
        saved = store.Load<SaveIntMap>(statesKey);
    } catch (const SaveValueError& e) {
        Log::Error(e.what());
    }
    if (saved && LoadSavedStates(*saved)) {
        LoadItemFirstGetStates(store);
    } else {
        Log::Info("データの破損を確認しました。再作成します。");
        CreateNewStateData();
        CreateNewItemFirstGetData();
    }
}

bool StateManager::LoadSavedStates(const SaveIntMap& saved) {
    if (saved.size() != stateNameList.size()) return false;
    // A table of the right size that lacks a listed name belongs to a room whose state names
    // changed; loading it would leave states missing, so it counts as damaged like a wrong size.
    for (const std::string& name : stateNameList)
        if (!saved.contains(name)) return false;
    for (const std::string& name : stateNameList) AllStates.Add(name, saved.at(name));
    return true;
}

void StateManager::LoadItemFirstGetStates(SaveStore& store) {
    const std::string key = GameManager::RoomKey(kItemFlagsKey);
    if (!store.KeyExists(key)) {
        CreateNewItemFirstGetData();
        return;
    }
    std::optional<SaveBoolMap> saved;
    try {
        saved = store.Load<SaveBoolMap>(key);
    } catch (const SaveValueError& e) {
        Log::Error(e.what());
    }
    // As with the states: a table that lacks a listed item, whatever its size, would fail that
    // item's first pick-up, so it is damaged too.
    bool fits = saved && saved->size() == itemNameList.size();
    for (size_t i = 0; fits && i < itemNameList.size(); ++i) fits = saved->contains(itemNameList[i]);
    if (fits) {
        ItemFirstGetStates = std::move(*saved);
        return;
    }
    Log::Info("アイテム初取得ステートデータの破損を確認しました。再作成します。");
    CreateNewItemFirstGetData();
}

void StateManager::RegisterClearMysteryCallbacks() {
    // These callbacks last as long as the table, which ends with this component.
    for (const std::string& name : analyticsClearMysteryStateNameList)
        Subscriptions().Add(AllStates.RegistCallback(name, [name](int) {
            AnalyticsHandler::SendCustomEvent("clearMystery", {{"roomId", GameManager::PlayingRoomId}, {"stateName", name}},
                                              false);
        }));
}

void StateManager::SetToAllStates(const std::string& key, int value) { AllStates[key] = value; }

void StateManager::SaveStates() {
    if (savesBlocked_) {
        Log::Warning("AllStates are not saved: the saved progress could not be read at the start of the room");
        return;
    }
    Log::Info("AllStates are saved!!");
    WriteStates();
}

void StateManager::SaveItemFirstGetStates() {
    if (savesBlocked_) {
        Log::Warning("ItemFirstGetStates are not saved: the saved progress could not be read at the start of the room");
        return;
    }
    WriteItemFirstGetStates();
}

void StateManager::WriteStates() {
    SaveStore::Current().Save(GameManager::RoomKey(kStatesKey), SaveIntMap(AllStates.begin(), AllStates.end()));
}

void StateManager::WriteItemFirstGetStates() {
    SaveStore::Current().Save(GameManager::RoomKey(kItemFlagsKey), ItemFirstGetStates);
}

void StateManager::FillStates() {
    AllStates.clear();
    const auto& initial = specialInitStates.Table();
    for (const std::string& name : stateNameList) {
        Log::Info("stateName: " + name);
        const auto it = initial.find(name);
        AllStates.Add(name, it == initial.end() ? 0 : it->second);
    }
}

void StateManager::FillItemFirstGetStates() {
    ItemFirstGetStates.clear();
    for (const std::string& name : itemNameList) {
        Log::Info("itemName: " + name);
        if (!ItemFirstGetStates.try_emplace(name, false).second) throw Scripts::Tool::DuplicateKeyError(name);
    }
}

// A rebuild is asked for (a start without usable data, or the player's reset), so it is saved
// even where SaveStates would refuse: it replaces the progress on purpose.
void StateManager::CreateNewStateData() {
    Log::Info("データ初期化開始");
    FillStates();
    WriteStates();
    Log::Info("データ初期化完了");
}

void StateManager::CreateNewItemFirstGetData() {
    Log::Info("アイテム取得データ初期化開始");
    FillItemFirstGetStates();
    WriteItemFirstGetStates();
    Log::Info("アイテム取得データ初期化完了");
}

void StateManager::ManualChangeState() { AllStates[changeStateName] = changeState; }

void StateManager::StatesLog() const {
    // In name order, so two logs of the same room compare line by line.
    const std::map<std::string, int> sorted(AllStates.begin(), AllStates.end());
    for (const auto& [name, value] : sorted) Log::Info(name + ": " + std::to_string(value));
}

void StateManager::OnPause(bool paused) {
    if (paused && isStore_) SaveStates();
}

void StateManager::OnQuit() {
    if (isStore_) SaveStates();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::State
