// The room state store against a real save store: first start, loading, the damaged-data rules,
// saving on pause and quit, the developer aids and the per-room flag keys.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/state/register_state.h"
#include "common/escape_room/state/state_manager.h"
#include "platform/content/content_loader.h"
#include "platform/core/log.h"
#include "tests/support/test_world.h"

using namespace Quillon::Common::Scripts::EscapeRoom::State;
using Quillon::GameManager;
using Quillon::Common::Scripts::Tool::DuplicateKeyError;
using Quillon::Common::Scripts::Tool::KeyNotFoundError;
using Quillon::Platform::LogCapture;
using Quillon::Platform::ParseScene;
using Quillon::Platform::SaveBoolMap;
using Quillon::Platform::SaveIntMap;

namespace {

// Compared with whole log lines, so this text and the next must match what the store logs
// character for character.
constexpr const char* kDamaged = "データの破損を確認しました。再作成します。";
constexpr const char* kItemsDamaged = "アイテム初取得ステートデータの破損を確認しました。再作成します。";
// Both keys name room1 outright. SavedStates and SavedItems therefore go on reading room1 after a
// test has switched PlayingRoomId.
constexpr const char* kStatesKey = "room1/AllStates";
constexpr const char* kItemsKey = "room1/ItemFirstGetStates";

// What the room's main scene authors on its StateManager.
struct Room {
    // States without an entry in `specialInit` start at 0; OrnamentInputTop starts at 3. Tests
    // change a copy of these lists to describe a different room.
    std::vector<std::string> states{"IsGetPinkKeyForBag", "IsUsePinkKeyForBag", "OrnamentInputTop", "IsClearClockMystery"};
    std::vector<std::pair<std::string, int>> specialInit{{"OrnamentInputTop", 3}};
    std::vector<std::string> clearStates{"IsClearClockMystery"};
    std::vector<std::string> items{"PinkKey", "Handle"};
};

// Holds a test world with its save store and analytics, and a log capture. Tests put data into the
// save store, call Start, and then compare three things: the tables in memory, the tables saved,
// and the lines logged.
class StateStoreTest : public ::testing::Test {
protected:
    // The component types must be registered before a scene naming "StateManager" is loaded.
    // PlayingRoomId is static and other tests set it to other rooms, so it is put back here.
    void SetUp() override {
        RegisterStateComponents();
        GameManager::PlayingRoomId = "room1";
    }

    // Writes the lists under the field names that the scene format uses, so the store gets its
    // settings through scene loading as in the game, not by direct assignment.
    static nlohmann::json StoreObject(const Room& room) {
        nlohmann::json init = nlohmann::json::array();
        for (const auto& [key, value] : room.specialInit) init.push_back({{"key", key}, {"value", value}});
        return {{"name", "StateManager"},
                {"components",
                 {{{"type", "StateManager"},
                   {"stateNameList", room.states},
                   {"specialInitStates", init},
                   {"analyticsClearMysteryStateNameList", room.clearStates},
                   {"itemNameList", room.items}}}}};
    }

    // Loads a main scene carrying the store, replacing the scene before (a new start of the room).
    StateManager& Start(const Room& room = {}, int copies = 1) {
        // PlayingRoomId and the saved data must be in place before this call, because the store
        // reads them while starting. Use the returned reference only until the next Start, which
        // replaces the scene.
        nlohmann::json scene = {{"objects", nlohmann::json::array()}};
        for (int i = 0; i < copies; ++i) scene["objects"].push_back(StoreObject(room));
        t.world.LoadSceneNow(ParseScene(scene.dump(), "room1/Scenes/Main.json"));
        StateManager* store = StateManager::Instance();
        if (!store) throw std::logic_error("the scene has no StateManager");
        return *store;
    }

    // The "clearMystery" events recorded so far, as their "stateName" parameters.
    std::vector<std::string> ClearEvents() const {
        std::vector<std::string> names;
        for (const auto& e : t.analytics.RecordedEvents()) {
            if (e.name != "clearMystery") continue;
            // Comparing the whole parameter map also catches extra parameters and a wrong room id;
            // the state names themselves are left for the caller to check.
            EXPECT_EQ(e.parameters, (Quillon::Platform::AnalyticsParameters{{"roomId", std::string(GameManager::PlayingRoomId)},
                                                                            {"stateName", e.parameters.at("stateName")}}));
            names.push_back(std::get<std::string>(e.parameters.at("stateName")));
        }
        return names;
    }

    // Reads the save store, not the component, so a test can tell a state that was merely written
    // from one that was saved.
    SaveIntMap SavedStates() const { return t.save->Load<SaveIntMap>(kStatesKey); }
    SaveBoolMap SavedItems() const { return t.save->Load<SaveBoolMap>(kItemsKey); }

    // Copies the values into the type used for saving, so that they compare directly with
    // SavedStates and the expected maps.
    static SaveIntMap Plain(const StateManager& store) { return {store.AllStates.begin(), store.AllStates.end()}; }

    static SaveIntMap InitialStates() {
        return {{"IsGetPinkKeyForBag", 0}, {"IsUsePinkKeyForBag", 0}, {"OrnamentInputTop", 3}, {"IsClearClockMystery", 0}};
    }
    // Each value differs from the one in InitialStates, so recreated data cannot pass for loaded
    // data.
    static SaveIntMap PlayedStates() {
        return {{"IsGetPinkKeyForBag", 1}, {"IsUsePinkKeyForBag", 1}, {"OrnamentInputTop", 5}, {"IsClearClockMystery", 1}};
    }

    Quillon::Testing::TestWorld t;
    LogCapture log;
};

TEST_F(StateStoreTest, FirstStartCreatesBothTablesFromTheAuthoredListsAndSavesThem) {
    StateManager& store = Start();

    EXPECT_EQ(Plain(store), InitialStates());
    EXPECT_EQ(store.ItemFirstGetStates, (SaveBoolMap{{"PinkKey", false}, {"Handle", false}}));
    EXPECT_EQ(SavedStates(), InitialStates());
    EXPECT_EQ(SavedItems(), store.ItemFirstGetStates);
    // The complete log is compared: a first start must report creation and, since missing data is
    // not damage, no damage line.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"データ初期化開始", "stateName: IsGetPinkKeyForBag",
                                                     "stateName: IsUsePinkKeyForBag", "stateName: OrnamentInputTop",
                                                     "stateName: IsClearClockMystery", "データ初期化完了",
                                                     "アイテム取得データ初期化開始", "itemName: PinkKey",
                                                     "itemName: Handle", "アイテム取得データ初期化完了"}));
}

TEST_F(StateStoreTest, AStartWithFittingSavedDataLoadsItAsItIs) {
    t.save->Save(kStatesKey, PlayedStates());
    t.save->Save(kItemsKey, SaveBoolMap{{"PinkKey", true}, {"Handle", false}});

    StateManager& store = Start();

    EXPECT_EQ(Plain(store), PlayedStates());
    EXPECT_EQ(store.ItemFirstGetStates, (SaveBoolMap{{"PinkKey", true}, {"Handle", false}}));
    // An empty log shows that neither table was rebuilt, nor a damage line written.
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(StateStoreTest, EachRoomHasItsOwnSavedTables) {
    StateManager& first = Start();
    first.SetToAllStates("IsGetPinkKeyForBag", 1);
    first.SaveStates();

    // Has to change before Start, since the save key is built from the room id. The new room then
    // starts at 0 while room1 keeps its saved 1.
    GameManager::PlayingRoomId = "room2";
    EXPECT_EQ(Start().AllStates["IsGetPinkKeyForBag"], 0);
    EXPECT_TRUE(t.save->KeyExists("room2/AllStates"));
    EXPECT_EQ(SavedStates().at("IsGetPinkKeyForBag"), 1);
}

// ---- saved data that no longer fits the room

struct SavedCase {
    const char* what;
    // Fills the save store before the room starts, standing for what an earlier visit left behind.
    std::function<void(Quillon::Platform::SaveStore&)> save;
    bool statesKept;  // the saved states are loaded (else they are recreated)
    // The damage messages expected, in order; other log lines are filtered out before the
    // comparison.
    std::vector<std::string> damageLines;
};

std::ostream& operator<<(std::ostream& out, const SavedCase& c) { return out << c.what; }

// Gives S0 to S(count-1), each with the value 1. For the room of 41 names, 41 fits exactly, 40
// lacks S40, and 42 adds an unlisted S41.
SaveIntMap ManyStates(int count) {
    SaveIntMap states;
    for (int i = 0; i < count; ++i) states["S" + std::to_string(i)] = 1;
    return states;
}

// Joins the store fixture with a parameter, so each row runs against its own world and save store.
class SavedData : public StateStoreTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedData, IsLoadedOrRecreatedByTheRules) {
    const SavedCase& c = GetParam();
    // A room of 41 states S0..S40 (S7 starts at 2) and two items.
    Room room;
    room.states.clear();
    for (int i = 0; i <= 40; ++i) room.states.push_back("S" + std::to_string(i));
    room.specialInit = {{"S7", 2}};
    room.clearStates = {"S40"};
    // Must come before Start, which decides there and then whether the saved tables are kept.
    c.save(*t.save);

    StateManager& store = Start(room);

    // Reuses the generated names but replaces the values: S7 gets its special start value 2 and
    // the other forty get 0. No state is 1, so saved values left over would show.
    SaveIntMap initial = ManyStates(41);
    for (auto& [name, value] : initial) value = name == "S7" ? 2 : 0;
    const SaveIntMap expected = c.statesKept ? t.save->Load<SaveIntMap>(kStatesKey) : initial;
    EXPECT_EQ(Plain(store), expected);
    EXPECT_EQ(SavedStates(), expected) << "recreated states are saved at once; kept ones are unchanged";
    // The flags end up false in each row. Either they do not fit or are missing, or they fit but
    // are recreated together with the damaged states.
    EXPECT_EQ(store.ItemFirstGetStates, (SaveBoolMap{{"PinkKey", false}, {"Handle", false}}));
    EXPECT_EQ(SavedItems(), store.ItemFirstGetStates);
    std::vector<std::string> damage;
    for (const std::string& line : log.Texts())
        if (line == kDamaged || line == kItemsDamaged) damage.push_back(line);
    // When the states are damaged, only the state message appears, although the item table is
    // rebuilt as well.
    EXPECT_EQ(damage, c.damageLines);
    EXPECT_EQ(log.Count("データ初期化開始"), c.statesKept ? 0 : 1);
    EXPECT_EQ(log.Count("アイテム取得データ初期化開始"), 1);

    // The puzzle-clear callbacks are registered whichever way the start went.
    store.SetToAllStates("S40", 1);
    // One event for one write: the callback was registered, and registered once, on both the
    // loading and the recreating path.
    EXPECT_EQ(ClearEvents(), (std::vector<std::string>{"S40"}));
}

// These flags fit the room's two items. Where they are lost in a row below, the cause is the state
// table and not the flags themselves.
const SaveBoolMap kPlayedItems{{"PinkKey", true}, {"Handle", true}};

// The first four rows damage the states and the next three the item flags. The last has no flags
// at all, which means creating them without a damage line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedData,
    ::testing::Values(
        SavedCase{"40 saved states for 41 listed names",
                  [](auto& s) {
                      s.Save(kStatesKey, ManyStates(40));
                      s.Save(kItemsKey, kPlayedItems);
                  },
                  false,
                  {kDamaged}},
        SavedCase{"42 saved states for 41 listed names",
                  [](auto& s) {
                      s.Save(kStatesKey, ManyStates(42));
                      s.Save(kItemsKey, kPlayedItems);
                  },
                  false,
                  {kDamaged}},
        SavedCase{"the right number of states, one of them renamed",
                  [](auto& s) {
                      // Removing S12 and adding S12Old keeps the count at 41, so comparing sizes
                      // is not enough; the names have to be checked too.
                      SaveIntMap renamed = ManyStates(41);
                      renamed.erase("S12");
                      renamed["S12Old"] = 1;
                      s.Save(kStatesKey, renamed);
                      s.Save(kItemsKey, kPlayedItems);
                  },
                  false,
                  {kDamaged}},
        SavedCase{"a state table saved as another type",
                  [](auto& s) {
                      // A value of another type under the key is handled as damage: the start goes
                      // on and recreates the table instead of failing.
                      s.Save(kStatesKey, std::string("not a table"));
                      s.Save(kItemsKey, kPlayedItems);
                  },
                  false,
                  {kDamaged}},
        SavedCase{"fitting states with item flags of the wrong size",
                  [](auto& s) {
                      s.Save(kStatesKey, ManyStates(41));
                      // One flag for a room with two items. Only the flags are recreated; the
                      // fitting states keep their saved values.
                      s.Save(kItemsKey, SaveBoolMap{{"PinkKey", true}});
                  },
                  true,
                  {kItemsDamaged}},
        SavedCase{"fitting states with item flags saved as another type",
                  [](auto& s) {
                      s.Save(kStatesKey, ManyStates(41));
                      s.Save(kItemsKey, int32_t{1});
                  },
                  true,
                  {kItemsDamaged}},
        SavedCase{"fitting states with item flags of the right size that lack a listed item",
                  [](auto& s) {
                      s.Save(kStatesKey, ManyStates(41));
                      // Two flags for two items, but Handle is missing and Screwdriver is not
                      // listed, so again the names decide and not the count.
                      s.Save(kItemsKey, SaveBoolMap{{"PinkKey", true}, {"Screwdriver", true}});
                  },
                  true,
                  {kItemsDamaged}},
        SavedCase{"fitting states without item flags",
                  [](auto& s) { s.Save(kStatesKey, ManyStates(41)); },
                  true,
                  {}}));

// Renames the store's table behind its back, so that every read and write of the database fails
// until it is renamed back: a database that cannot be read, not a damaged value.
void RenameTable(const std::filesystem::path& file, const char* from, const char* to) {
    // Opens a connection of its own beside the one the save store holds. The table names go into
    // the SQL unquoted, so they must be plain identifiers.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    const std::string sql = std::string("ALTER TABLE ") + from + " RENAME TO " + to;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(StateStoreTest, ADatabaseThatCannotBeReadIsNoDamageAndItsProgressIsNeverSavedOver) {
    t.save->Save(kStatesKey, PlayedStates());
    t.save->Save(kItemsKey, kPlayedItems);
    // Done after the progress is saved and before the room starts, so the failure hits the store's
    // loading and not the preparation.
    RenameTable(t.save->File(), "save_values", "kept");

    StateManager& store = Start();
    // From here on, saving would work again. If the progress is still untouched at the end, it is
    // because the store declines to save after a failed read, not because the database refused the
    // write.
    RenameTable(t.save->File(), "kept", "save_values");  // readable again before the visit ends

    EXPECT_EQ(Plain(store), InitialStates()) << "the room is still playable";
    EXPECT_FALSE(log.Contains(kDamaged));
    // The initial values exist in memory only: the creation routine, which would also save them,
    // must not have run.
    EXPECT_EQ(log.Count("データ初期化開始"), 0);
    ASSERT_FALSE(log.Lines().empty());
    // The read failure has to be the first thing logged, as an error that names the save key.
    EXPECT_EQ(log.Lines()[0].level, Quillon::Platform::LogLevel::Error);
    EXPECT_NE(log.Texts()[0].find("cannot read save key 'room1/AllStates'"), std::string::npos) << log.Texts()[0];

    // Tries the ways of saving used in these tests: both direct calls, the pause and the quit.
    // None of them may replace the earlier progress with the initial values of this visit.
    store.SetToAllStates("IsGetPinkKeyForBag", 0);
    store.SaveStates();
    store.SaveItemFirstGetStates();
    t.world.SetPaused(true);
    t.world.Quit();
    EXPECT_EQ(SavedStates(), PlayedStates());
    EXPECT_EQ(SavedItems(), kPlayedItems);
}

// ---- puzzle-clear analytics

TEST_F(StateStoreTest, EveryWriteOfAPuzzleClearStateIsReportedOnce) {
    Room room;
    room.clearStates = {"IsClearClockMystery", "OrnamentInputTop"};
    StateManager& store = Start(room);
    // Rebuilding must neither report a clear nor register the callbacks a second time; otherwise
    // each write below would produce two events.
    store.CreateNewStateData();
    EXPECT_TRUE(ClearEvents().empty()) << "starting and rebuilding write no state";

    // Three writes give three events, whatever the value: 1, 1 again, then 0. The event reports
    // that the state was written, not that it became 1.
    store.AllStates["IsClearClockMystery"] = 1;
    store.AllStates["IsClearClockMystery"] = 1;  // the same value again
    store.AllStates["IsClearClockMystery"] = 0;  // also 0
    store.SetToAllStates("OrnamentInputTop", 4);
    store.SetToAllStates("IsGetPinkKeyForBag", 1);  // not a puzzle-clear state
    EXPECT_EQ(ClearEvents(), (std::vector<std::string>{"IsClearClockMystery", "IsClearClockMystery", "IsClearClockMystery",
                                                       "OrnamentInputTop"}));
}

// ---- saving

TEST_F(StateStoreTest, PausingSavesTheStatesAndResumingSavesNothing) {
    StateManager& store = Start();
    store.SetToAllStates("IsGetPinkKeyForBag", 1);
    store.ItemFirstGetStates["PinkKey"] = true;
    EXPECT_EQ(SavedStates().at("IsGetPinkKeyForBag"), 0) << "a write alone saves nothing";
    // Drops the lines of the first start, so the check below sees only what the pause logs.
    log.Clear();

    t.world.SetPaused(true);
    EXPECT_EQ(SavedStates().at("IsGetPinkKeyForBag"), 1);
    EXPECT_FALSE(SavedItems().at("PinkKey")) << "item flags are saved by the inventory, not on pause";
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"AllStates are saved!!"}));

    // Written while paused, after the save. If resuming saved as well, this state would read 1 in
    // the save store and the message would be counted twice.
    store.SetToAllStates("IsUsePinkKeyForBag", 1);
    t.world.SetPaused(false);
    EXPECT_EQ(SavedStates().at("IsUsePinkKeyForBag"), 0);
    EXPECT_EQ(log.Count("AllStates are saved!!"), 1);
}

TEST_F(StateStoreTest, QuittingSavesTheStates) {
    StateManager& store = Start();
    store.SetToAllStates("OrnamentInputTop", 9);
    // No pause and no explicit save come before this, so the stored 9 can only come from quitting.
    t.world.Quit();
    EXPECT_EQ(SavedStates().at("OrnamentInputTop"), 9);
}

TEST_F(StateStoreTest, AnUnlistedNameSetByAScriptMakesTheNextStartRecreate) {
    StateManager& store = Start();
    int notified = 0;
    // The handle has to be held in a variable; dropping it would release the callback before the
    // write.
    auto watch = store.AllStates.RegistCallback("IsSecretFound", [&](int) { ++notified; });
    store.SetToAllStates("IsSecretFound", 1);
    EXPECT_EQ(store.AllStates["IsSecretFound"], 1);
    EXPECT_EQ(notified, 1);
    store.SetToAllStates("IsGetPinkKeyForBag", 1);
    store.SaveStates();
    // The four listed states plus the unlisted one. At the next start five saved names no longer
    // fit four listed ones, so the whole table is recreated and the progress in IsGetPinkKeyForBag
    // is lost with it.
    ASSERT_EQ(SavedStates().size(), 5u);
    log.Clear();

    StateManager& next = Start();
    EXPECT_TRUE(log.Contains(kDamaged));
    EXPECT_EQ(Plain(next), InitialStates());
}

TEST_F(StateStoreTest, CreateNewDataKeepsTheCallbacksAndNotifiesNobody) {
    StateManager& store = Start();
    store.SetToAllStates("IsGetPinkKeyForBag", 1);
    store.ItemFirstGetStates["Handle"] = true;
    std::vector<int> seen;
    auto watch = store.AllStates.RegistCallback("IsGetPinkKeyForBag", [&](int v) { seen.push_back(v); });

    // Puts the initial values back and saves them at once, without passing through the notifying
    // write; `seen` must still be empty afterwards.
    store.CreateNewStateData();
    store.CreateNewItemFirstGetData();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Plain(store), InitialStates());
    EXPECT_EQ(SavedStates(), InitialStates());
    EXPECT_FALSE(SavedItems().at("Handle"));

    // The registration made before the rebuild must still work. A rebuild that replaced the table
    // object as a whole could lose it.
    store.SetToAllStates("IsGetPinkKeyForBag", 1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST_F(StateStoreTest, ANameListedTwiceIsAnAuthoringErrorThatSavesNothing) {
    StateManager& store = Start();
    store.SetToAllStates("IsGetPinkKeyForBag", 1);
    // Saves a 1 first, so that a failed rebuild that still saved would be noticed by the value
    // going back to 0.
    store.SaveStates();
    store.stateNameList.push_back("IsGetPinkKeyForBag");
    store.itemNameList.push_back("PinkKey");
    // The repeated name fails while the new table is being filled, which is before the save, so
    // the data from the earlier save stays as it was.
    EXPECT_THROW(store.CreateNewStateData(), DuplicateKeyError);
    EXPECT_THROW(store.CreateNewItemFirstGetData(), DuplicateKeyError);
    EXPECT_EQ(SavedStates().at("IsGetPinkKeyForBag"), 1);
    EXPECT_EQ(SavedItems().size(), 2u);
}

TEST_F(StateStoreTest, AStateTheRoomLacksIsAnErrorAndIsNotInvented) {
    StateManager& store = Start();
    // The cast is what makes this a read: the non-const indexer alone returns an object that looks
    // up the value when it is converted.
    EXPECT_THROW(static_cast<int>(store.AllStates["IsNoSuchState"]), KeyNotFoundError);
    EXPECT_FALSE(store.AllStates.contains("IsNoSuchState"));
}

TEST_F(StateStoreTest, ASecondStoreInTheSceneRemovesItselfAndNeverSaves) {
    Start({}, 2);
    // Gives the surplus store one frame to be removed before the components are counted.
    t.Frames(1);
    EXPECT_EQ(t.world.FindComponents<StateManager>().size(), 1u);
    StateManager& store = *StateManager::Instance();
    store.SetToAllStates("IsGetPinkKeyForBag", 1);
    log.Clear();
    t.world.Quit();
    EXPECT_EQ(SavedStates().at("IsGetPinkKeyForBag"), 1);
    // A surplus store that also saved would log a second line, and could overwrite the 1 with its
    // own initial 0.
    EXPECT_EQ(log.Count("AllStates are saved!!"), 1);
}

TEST_F(StateStoreTest, DeveloperAidsChangeAStateWithNotificationAndLogEveryState) {
    StateManager& store = Start();
    int notified = 0;
    auto watch = store.AllStates.RegistCallback("OrnamentInputTop", [&](int) { ++notified; });
    // These two fields are the input of ManualChangeState. The change has to go through the
    // notifying write, so that objects watching the state react as they would in play.
    store.changeStateName = "OrnamentInputTop";
    store.changeState = 7;
    store.ManualChangeState();
    EXPECT_EQ(store.AllStates["OrnamentInputTop"], 7);
    EXPECT_EQ(notified, 1);

    log.Clear();
    store.StatesLog();
    // The lines come in alphabetical order of the names, not in the order of the authored list,
    // where IsGetPinkKeyForBag stands first.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"IsClearClockMystery: 0", "IsGetPinkKeyForBag: 0",
                                                     "IsUsePinkKeyForBag: 0", "OrnamentInputTop: 7"}));
}

TEST(GameStateNames, AreSavedPerRoomUnderTheMemberName) {
    // This test does not use the fixture, so it sets the room id itself. The key is the room id, a
    // slash and the member name, which means that renaming a member would lose the flag already
    // saved.
    GameManager::PlayingRoomId = "room7";
    const std::vector<std::pair<GameStateName, std::string>> cases{{GameStateName::doWatchHowto, "room7/doWatchHowto"},
                                                                   {GameStateName::IsUnlockedOmake, "room7/IsUnlockedOmake"},
                                                                   {GameStateName::IsRequestedReview, "room7/IsRequestedReview"}};
    for (const auto& [name, key] : cases) EXPECT_EQ(SaveKey(name), key);
    // Pins the numeric value as well, so inserting or reordering members ahead of this one is
    // noticed.
    EXPECT_EQ(static_cast<int>(GameStateName::IsUnlockedOmake), 1);
}

}  // namespace
