// The release tables against a real save store: first start, loading by position, the
// wrong-length and damaged-value recreation of one table only, and when the tables are saved.
#include <functional>

#include "tests/common/escape_room/hint/hint_fixture.h"

namespace {

using Quillon::Platform::SaveIntList;
using Quillon::Testing::HintManagersTest;
using Quillon::Testing::HintRoom;

// These texts are compared in full with what the manager logs, so a change of wording there has to
// be repeated here.
constexpr const char* kDamaged = "データの破損を確認しました。再作成します。";
constexpr const char* kInitStart = "データ初期化開始";
constexpr const char* kInitEnd = "データ初期化完了";
// The prefix is the PlayingRoomId that the fixture sets; tables are saved per room.
constexpr const char* kHintKey = "room1/hintReleaseStates";
constexpr const char* kAnswerKey = "room1/answerReleaseStates";

class HintReleaseTest : public HintManagersTest {
protected:
    // Reads the save store and not the table in memory, so a test can tell a changed value from a
    // saved one.
    SaveIntList Saved(const char* key) const { return t.save->Load<SaveIntList>(key); }
    // The table's values in the order of the authored names.
    static SaveIntList Values(const Quillon::Common::Scripts::EscapeRoom::Tool::NotifyDictionary<std::string, int>& table) {
        // The names are walked in a fixed order, so the result can be compared with a saved list
        // whatever order the table itself keeps.
        SaveIntList values;
        for (const char* name : {"HintA", "HintB", "HintC"}) values.push_back(table.at(name));
        return values;
    }
};

TEST_F(HintReleaseTest, FirstStartCreatesBothTablesLockedAndSavesThem) {
    Start();

    EXPECT_EQ(Releases().hintReleaseStates.size(), 3u);
    EXPECT_EQ(Values(Releases().hintReleaseStates), (SaveIntList{0, 0, 0}));
    EXPECT_EQ(Values(Releases().answerReleaseStates), (SaveIntList{0, 0, 0}));
    EXPECT_EQ(Saved(kHintKey), (SaveIntList{0, 0, 0}));
    EXPECT_EQ(Saved(kAnswerKey), (SaveIntList{0, 0, 0}));
    // One start and end pair for each table, and no line about damage: a missing save is a first
    // start, not a broken one.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{kInitStart, kInitEnd, kInitStart, kInitEnd}));
}

TEST_F(HintReleaseTest, SavedListsAreMatchedToTheNamesByPosition) {
    t.save->Save(kHintKey, SaveIntList{1, 0, 1});
    t.save->Save(kAnswerKey, SaveIntList{0, 1, 0});
    HintRoom reordered;
    // Only positions are saved, not names. The list 1, 0, 1 read against C, A, B gives HintC 1,
    // HintA 0 and HintB 1, so reordering the authored names in a room moves the player's unlocks
    // to other hints.
    reordered.hintNames = {"HintC", "HintA", "HintB"};

    Start(reordered);

    const auto& hints = Releases().hintReleaseStates;
    EXPECT_EQ(hints.at("HintC"), 1);
    EXPECT_EQ(hints.at("HintA"), 0);
    EXPECT_EQ(hints.at("HintB"), 1);
    EXPECT_EQ(Releases().answerReleaseStates.at("HintA"), 1);
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(HintReleaseTest, AListThatDoesNotFitRecreatesOnlyItsOwnTable) {
    struct Row {
        const char* what;
        std::function<void(Quillon::Platform::SaveStore&)> saveHints;
    };
    const std::vector<Row> rows = {
        {"one element too short", [](auto& s) { s.Save(kHintKey, SaveIntList{1, 1}); }},
        {"one element too long", [](auto& s) { s.Save(kHintKey, SaveIntList{1, 1, 1, 1}); }},
        {"a value of another type", [](auto& s) { s.Save(kHintKey, std::string("1,1,1")); }},
    };
    for (const Row& row : rows) {
        // The store lives on across the rows, so both lists are written and the log cleared before
        // each start. The answer list is valid and not all zero, so a reset of the wrong table
        // would show.
        row.saveHints(*t.save);
        t.save->Save(kAnswerKey, SaveIntList{1, 0, 1});
        log.Clear();

        Start();

        EXPECT_EQ(Values(Releases().hintReleaseStates), (SaveIntList{0, 0, 0})) << row.what;
        EXPECT_EQ(Saved(kHintKey), (SaveIntList{0, 0, 0})) << row.what << ": recreated and saved at once";
        EXPECT_EQ(Values(Releases().answerReleaseStates), (SaveIntList{1, 0, 1})) << row.what;
        EXPECT_EQ(Saved(kAnswerKey), (SaveIntList{1, 0, 1})) << row.what;
        EXPECT_EQ(log.Count(kDamaged), 1) << row.what;
        EXPECT_EQ(log.Count(kInitStart), 1) << row.what;
        EXPECT_EQ(log.Count(kInitEnd), 1) << row.what;
    }
}

TEST_F(HintReleaseTest, PauseAndQuitSaveBothTablesAndResumeWritesNothing) {
    Start();
    Releases().hintReleaseStates["HintB"] = 1;
    Releases().answerReleaseStates["HintC"] = 1;

    // The tables now hold changes that are not yet saved, so a resume that wrote anything would
    // show up in the stored list.
    t.world.SetPaused(false);
    EXPECT_EQ(Saved(kHintKey), (SaveIntList{0, 0, 0})) << "a resume saves nothing";
    t.world.SetPaused(true);
    EXPECT_EQ(Saved(kHintKey), (SaveIntList{0, 1, 0}));
    EXPECT_EQ(Saved(kAnswerKey), (SaveIntList{0, 0, 1}));

    Releases().hintReleaseStates["HintA"] = 1;
    t.world.Quit();
    // HintB keeps the 1 saved at the pause and HintA adds its own, so quitting writes the whole
    // table again.
    EXPECT_EQ(Saved(kHintKey), (SaveIntList{1, 1, 0}));
}

TEST_F(HintReleaseTest, ASecondCopyRemovesItselfWithoutSaving) {
    Start();
    Releases().hintReleaseStates["HintA"] = 1;
    // Saved by hand first, so the store holds 1, 0, 0 before the copy appears and a copy that
    // wrote a fresh table would be noticed.
    Releases().SaveHintReleaseStates();
    t.world.Instantiate(Quillon::Platform::ParseTemplate(Managers(HintRoom{}), "Copy.json"));
    t.world.SetPaused(true);
    t.Frames(1);

    EXPECT_EQ(Saved(kHintKey), (SaveIntList{1, 0, 0}));
    // Instance() still leads to the first manager, whose table kept the unlock.
    EXPECT_EQ(Releases().hintReleaseStates.at("HintA"), 1);
}

TEST_F(HintReleaseTest, DuplicateHintNamesFailTheStartWithALogLine) {
    HintRoom room;
    room.hintNames = {"HintA", "HintA"};
    Start(room);
    // The exception does not leave Start: it ends up as a log line that names the object and the
    // repeated key, so the test reads the log instead of expecting a throw.
    EXPECT_TRUE(log.Contains("Error in OnCreated of RoomManagers: the key 'HintA' is already in the table"));
}

}  // namespace
