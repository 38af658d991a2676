// The current hint as a walk over the authored puzzle list, and the hint and answer panels.
#include <map>

#include "common/constants/constants.h"
#include "common/escape_room/state/key_errors.h"
#include "tests/common/escape_room/hint/hint_fixture.h"

namespace {

using Quillon::Common::Scripts::Constants;
using Quillon::Common::Scripts::Tool::KeyNotFoundError;
using Quillon::Platform::GameObject;
using Quillon::Testing::HintManagersTest;
using Quillon::Testing::HintRoom;

const std::string kNoHint = Constants::NO_HINT;

TEST_F(HintManagersTest, CurrentHintIsThatOfTheFirstPuzzleNotClearedWithEveryStateAtExactlyOne) {
    struct Row {
        const char* what;
        std::map<std::string, int> states;
        std::string expected;
    };
    // The walk stops at the first puzzle that is not cleared. With C and both A states at 1 it
    // passes HintA and stops at HintB; that C is solved would count only once B is cleared too. A
    // state counts at exactly 1, so 2 and -1 leave the puzzle open.
    const std::vector<Row> rows = {
        {"nothing solved", {}, "HintA"},
        {"one of the first puzzle's two states", {{"A1", 1}}, "HintA"},
        {"the first puzzle cleared", {{"A1", 1}, {"A2", 1}}, "HintB"},
        {"a later puzzle solved early is skipped only when the walk reaches it", {{"C", 1}}, "HintA"},
        {"C then A solved", {{"C", 1}, {"A1", 1}, {"A2", 1}}, "HintB"},
        {"every puzzle cleared", {{"A1", 1}, {"A2", 1}, {"B", 1}, {"C", 1}}, kNoHint},
        {"2 is not cleared", {{"A1", 1}, {"A2", 2}}, "HintA"},
        {"-1 is not cleared", {{"A1", -1}, {"A2", 1}}, "HintA"},
    };
    Start();
    for (const Row& row : rows) {
        // One start serves all rows, so each row writes all four states and sets those it does not
        // name to 0; otherwise the values of the row before would remain.
        for (const char* name : {"A1", "A2", "B", "C"}) SetState(name, row.states.contains(name) ? row.states.at(name) : 0);
        EXPECT_EQ(Hints().GetCurrenHintName(), row.expected) << row.what;
    }
}

TEST_F(HintManagersTest, PuzzleListsWithoutAnythingToClear) {
    HintRoom empty;
    empty.puzzles.clear();
    Start(empty);
    EXPECT_EQ(Hints().GetCurrenHintName(), kNoHint) << "an empty list has no hint from the start";

    HintRoom noStates;
    // With no states to check, nothing in HintA is left uncleared, so the walk passes it at once
    // and stops at HintB.
    noStates.puzzles = {{"HintA", {}}, {"HintB", {"B"}}};
    Start(noStates);
    EXPECT_EQ(Hints().GetCurrenHintName(), "HintB") << "a puzzle that lists no states never becomes current";
}

TEST_F(HintManagersTest, AClearStateTheRoomLacksFailsTheLookup) {
    HintRoom room;
    room.puzzles = {{"HintA", {"Missing"}}};
    // Starting the room succeeds, as the state name is looked up only when the current hint is
    // asked for. It then throws and does not count as uncleared.
    Start(room);
    EXPECT_THROW(Hints().GetCurrenHintName(), KeyNotFoundError);
}

TEST_F(HintManagersTest, PanelsGoIntoTheCanvasContainerAsANewRoot) {
    Start();
    Hints().CreateHintUI("HintB");
    Hints().CreateAnswerUI("HintC");

    const auto canvases = Named("HintCanvas");
    // Each call makes a canvas of its own, so a hint and an answer can stand side by side.
    ASSERT_EQ(canvases.size(), 2u);
    for (GameObject* canvas : canvases) {
        EXPECT_EQ(canvas->Parent(), nullptr);
        // Child(0).Child(0) follows the authored path from the root through Body to Container.
        ASSERT_EQ(canvas->Child(0).Child(0).ChildCount(), 1u);
    }
    EXPECT_EQ(canvases[0]->Child(0).Child(0).Child(0).Name(), "HintB Hint");
    EXPECT_EQ(canvases[1]->Child(0).Child(0).Child(0).Name(), "HintC Answer");
}

TEST_F(HintManagersTest, NoHintCreatesNothingAndAnUnknownNameLeavesAnEmptyCanvas) {
    Start();
    Hints().CreateHintUI(kNoHint);
    Hints().CreateAnswerUI(kNoHint);
    EXPECT_TRUE(Named("HintCanvas").empty());

    EXPECT_THROW(Hints().CreateHintUI("HintZ"), KeyNotFoundError);
    // The canvas is created before the name is looked up, so the exception leaves it behind with
    // nothing in its container.
    const auto canvases = Named("HintCanvas");
    ASSERT_EQ(canvases.size(), 1u);
    EXPECT_EQ(canvases[0]->Child(0).Child(0).ChildCount(), 0u);
}

}  // namespace
