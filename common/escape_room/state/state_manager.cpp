#include "common/escape_room/state/state_manager.h"

#include <map>

#include "common/escape_room/state/game_manager.h"
#include "common/extension/analytics_handler.h"
#include "platform/core/log.h"

namespace Quillon::Common::Scripts::EscapeRoom::State {

namespace Log = Platform::Log;
using Platform::SaveBoolMap;
using Platform::SaveError;
using Platform::SaveIntMap;
using Platform::SaveStore;

namespace {
constexpr const char* kStatesKey = "AllStates";
constexpr const char* kItemFlagsKey = "ItemFirstGetStates";
}  // namespace

void StateManager::OnCreated() {
    if (!SetSingleton()) return;
    isStore_ = true;

    SaveStore& store = SaveStore::Current();
    const std::string statesKey = GameManager::RoomKey(kStatesKey);
    if (store.KeyExists(statesKey)) {
        SaveIntMap saved;
        bool readable = true;
        try {
            saved = store.Load<SaveIntMap>(statesKey);
        } catch (const SaveError& e) {
            Log::Error(e.what());
            readable = false;
        }
        if (readable && LoadSavedStates(saved)) {
            LoadItemFirstGetStates(store);
        } else {
            Log::Info("データの破損を確認しました。再作成します。");
            CreateNewStateData();
            CreateNewItemFirstGetData();
        }
    } else {
        CreateNewStateData();
        CreateNewItemFirstGetData();
    }
    RegisterClearMysteryCallbacks();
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
    bool readable = true;
    try {
        ItemFirstGetStates = store.Load<SaveBoolMap>(key);
    } catch (const SaveError& e) {
        Log::Error(e.what());
        readable = false;
    }
    if (!readable || ItemFirstGetStates.size() != itemNameList.size()) {
        Log::Info("アイテム初取得ステートデータの破損を確認しました。再作成します。");
        CreateNewItemFirstGetData();
    }
}

void StateManager::RegisterClearMysteryCallbacks() {
    // The handles are dropped on purpose: these callbacks last as long as the table.
    for (const std::string& name : analyticsClearMysteryStateNameList)
        AllStates.RegistCallback(name, [name](int) {
            AnalyticsHandler::SendCustomEvent("clearMystery", {{"roomId", GameManager::PlayingRoomId}, {"stateName", name}},
                                              false);
        });
}

void StateManager::SetToAllStates(const std::string& key, int value) { AllStates[key] = value; }

void StateManager::SaveStates() {
    Log::Info("AllStates are saved!!");
    SaveStore::Current().Save(GameManager::RoomKey(kStatesKey), SaveIntMap(AllStates.begin(), AllStates.end()));
}

void StateManager::SaveItemFirstGetStates() {
    SaveStore::Current().Save(GameManager::RoomKey(kItemFlagsKey), ItemFirstGetStates);
}

void StateManager::CreateNewStateData() {
    Log::Info("データ初期化開始");
    AllStates.clear();
    const auto& initial = specialInitStates.Table();
    for (const std::string& name : stateNameList) {
        Log::Info("stateName: " + name);
        const auto it = initial.find(name);
        AllStates.Add(name, it == initial.end() ? 0 : it->second);
    }
    SaveStore::Current().Save(GameManager::RoomKey(kStatesKey), SaveIntMap(AllStates.begin(), AllStates.end()));
    Log::Info("データ初期化完了");
}

void StateManager::CreateNewItemFirstGetData() {
    Log::Info("アイテム取得データ初期化開始");
    ItemFirstGetStates.clear();
    for (const std::string& name : itemNameList) {
        Log::Info("itemName: " + name);
        if (!ItemFirstGetStates.try_emplace(name, false).second) throw Scripts::Tool::DuplicateKeyError(name);
    }
    SaveItemFirstGetStates();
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
