/*
 * Keeps two unlock tables in step with the save store through one set of load, create and save
 * routines, each handed a Table that says which of the two to work on. Creation claims the
 * singleton and then loads. A missing, damaged or wrong-length list is replaced by zeros and
 * written back at once, while a store failure leaves the table playable but blocks its later
 * saves.
 */
#include "common/escape_room/hint/hint_release_manager.h"

#include "common/escape_room/state/game_manager.h"
#include "platform/core/log.h"
#include "platform/save/save_store.h"

namespace Quillon::Common::Scripts::EscapeRoom::Hint {

namespace Log = Platform::Log;
using Platform::SaveError;
using Platform::SaveIntList;
using Platform::SaveStore;
using Platform::SaveValueError;

// One of the two release tables with what tells it apart from the other.
struct HintReleaseManager::Table {
    // Refers to the component's own table and flag, so work done through a Table, even a const
    // one, changes the component itself.
    EscapeRoom::Tool::NotifyDictionary<std::string, int>& states;
    const char* keyName;
    bool& unreadable;
    void (HintReleaseManager::*createNew)();
};

HintReleaseManager::Table HintReleaseManager::HintTable() {
    return {hintReleaseStates, "hintReleaseStates", hintUnreadable_, &HintReleaseManager::CreateNewHintStateData};
}
HintReleaseManager::Table HintReleaseManager::AnswerTable() {
    return {answerReleaseStates, "answerReleaseStates", answerUnreadable_, &HintReleaseManager::CreateNewAnswerStateData};
}

void HintReleaseManager::OnCreated() {
    // A copy that fails to claim the singleton stops here with empty tables and isStore_ still
    // false, which keeps its pause and quit handlers from saving.
    if (!SetSingleton()) return;
    isStore_ = true;
    // The answer table is loaded from its own key whatever became of the hint table.
    Load(HintTable());
    Load(AnswerTable());
}

void HintReleaseManager::Load(const Table& table) {
    SaveStore& store = SaveStore::Current();
    const std::string key = GameManager::RoomKey(table.keyName);
    SaveIntList saved;
    try {
        // No key means nothing was saved for this room yet. The creation runs inside the try, so a
        // SaveError raised by its first save also ends in the last handler.
        if (!store.KeyExists(key)) {
            (this->*table.createNew)();
            return;
        }
        saved = store.Load<SaveIntList>(key);
    } catch (const SaveValueError& e) {
        Log::Error(e.what());
        Log::Info("データの破損を確認しました。再作成します。");
        (this->*table.createNew)();
        return;
    } catch (const SaveError& e) {
        // The store itself could not be read: what it holds is unknown, not damaged.
        Log::Error(std::string(e.what()) + " (" + key + " stays as saved; the room plays with it locked)");
        // Makes Save return early for this table; nothing here resets it, so unlocks made now last
        // only as long as this component.
        table.unreadable = true;
        // The table may already be filled if the first-time creation failed while saving, so it is
        // emptied before the names are added.
        table.states.clear();
        for (const std::string& name : hintNameList) table.states.Add(name, 0);
        return;
    }
    // Values are matched by position, so 5 saved values against 6 names cannot be assigned and all
    // unlocks of this table start again at 0.
    if (saved.size() != hintNameList.size()) {
        Log::Info("データの破損を確認しました。再作成します。");
        (this->*table.createNew)();
        return;
    }
    // Names {a, b, c} with saved {1, 0, 1} unlock a and c. Reordering hintNameList without
    // changing its length would therefore move saved unlocks to other hints.
    for (size_t i = 0; i < hintNameList.size(); ++i) table.states.Add(hintNameList[i], saved[i]);
}

void HintReleaseManager::CreateNewStateData(const Table& table) {
    Log::Info("データ初期化開始");
    table.states.clear();
    for (const std::string& name : hintNameList) table.states.Add(name, 0);
    Save(table);
    Log::Info("データ初期化完了");
}

void HintReleaseManager::CreateNewHintStateData() { CreateNewStateData(HintTable()); }
void HintReleaseManager::CreateNewAnswerStateData() { CreateNewStateData(AnswerTable()); }

void HintReleaseManager::Save(const Table& table) {
    if (table.unreadable) return;
    // In hintNameList order: the table is a hash map, and the saved list carries no names.
    SaveIntList values;
    values.reserve(hintNameList.size());
    // The const read cannot add an entry while the list is being built.
    for (const std::string& name : hintNameList) values.push_back(std::as_const(table.states)[name]);
    SaveStore::Current().Save(GameManager::RoomKey(table.keyName), values);
}

void HintReleaseManager::SaveHintReleaseStates() { Save(HintTable()); }
void HintReleaseManager::SaveAnswerReleaseStates() { Save(AnswerTable()); }

void HintReleaseManager::OnPause(bool paused) {
    Log::Info(std::string("HintReleaseManager: ") + (paused ? "paused" : "resumed"));
    // Only the change to paused saves; resuming is just logged.
    if (!paused || !isStore_) return;
    SaveHintReleaseStates();
    SaveAnswerReleaseStates();
}

void HintReleaseManager::OnQuit() {
    Log::Info("HintReleaseManager: quit");
    if (!isStore_) return;
    SaveHintReleaseStates();
    SaveAnswerReleaseStates();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::Hint
