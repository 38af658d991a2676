// Plays the small test room of this folder headless, with taps injected through the pointer input
// and the input gate: room objects, both kinds of puzzle, view navigation, the inventory and the
// main scene manager.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/escape_room/ui/item_combiner.h"
#include "tests/common/escape_room/room_fixture.h"

namespace Quillon::Testing {
namespace {

using namespace Common::Scripts::EscapeRoom;
using Mystery::MysteryBase::ChoosingMysteryBase;
using RoomObject::ObjectBase;
using UI::MainGame::Item::ItemPanelManager;
using UI::MainGame::Move::MoveButton;
using UI::MainGame::Move::MovePanel;
using Platform::GameObject;
namespace Scripts = Common::Scripts;

// ---------------------------------------------------------------- room objects

TEST_F(RoomPlay, SpriteFollowsTheFirstMatchingChoice) {
    struct Case {
        int drawer;
        const char* sprite;
    };
    // The value 7 lies beyond the three plain cases and still shows DrawerOpen. The closing 0
    // checks that the sprite also goes back.
    for (const Case c : {Case{0, "DrawerClosed"}, Case{1, "DrawerHalf"}, Case{2, "DrawerOpen"}, Case{7, "DrawerOpen"},
                         Case{0, "DrawerClosed"}}) {
        SetState("DrawerState", c.drawer);
        EXPECT_EQ(SpriteOf("Wall1/Drawer"), std::string("test_room/Sprites/") + c.sprite) << "DrawerState " << c.drawer;
    }
}

// A sprite is chosen when its object starts and again when a state it observes is written. ButtonB
// therefore keeps its old look after its own tap, until leaving and returning creates a new
// object.
TEST_F(RoomPlay, SpriteIsRechosenOnlyForObservedStates) {
    MoveTo("Left", "Wall2");
    // ButtonA watches its own state, ButtonB does not.
    Tap("Wall2/ButtonA");
    Tap("Wall2/ButtonB");
    EXPECT_EQ(SpriteOf("Wall2/ButtonA"), "test_room/Sprites/ButtonLit");
    EXPECT_EQ(SpriteOf("Wall2/ButtonB"), "test_room/Sprites/Button");
    // A new view chooses from the states as they are.
    MoveTo("Left", "Wall1");
    MoveTo("Left", "Wall2");
    EXPECT_EQ(SpriteOf("Wall2/ButtonB"), "test_room/Sprites/ButtonLit");
}

TEST_F(RoomPlay, HitAreaFollowsTheDisablingRules) {
    struct Case {
        const char* state;
        int value;
        const char* object;
        bool enabled;
    };
    // The rows run in order on one view, so a row that returns to 0 after a 1 checks that the
    // collider is switched on again, not merely that it was never switched off.
    const Case cases[] = {
        {"IsGetKey", 0, "Wall1/Key", true},      {"IsGetKey", 1, "Wall1/Key", false},
        {"IsGetKey", 0, "Wall1/Key", true},      {"LightOn", 1, "Wall1/CloseUpSpot", false},
        {"LightOn", 0, "Wall1/CloseUpSpot", true},
    };
    for (const Case& c : cases) {
        SetState(c.state, c.value);
        EXPECT_EQ(ColliderEnabled(c.object), c.enabled) << c.object << " with " << c.state << " = " << c.value;
    }
}

// The outer list holds alternatives, and an inner list holds when all of its conditions do. An
// inner list without conditions therefore holds for any state.
TEST_F(RoomPlay, AnEmptyInnerRuleAlwaysDisablesTheHitArea) {
    AddView("Probe", R"({"name": "Probe", "components": [{"type": "RoomBase", "moveMode": "None"}],
        "children": [{"name": "Thing", "components": [{"type": "BoxCollider2D"},
          {"type": "ObjectBase", "canTouch": true, "ownState": "ButtonC", "isInvalidCollider": true,
           "invalidColliderStateSetList": [[{"stateName": "ButtonC", "stateNum": 1}], []],
           "rejudgeValidColliderStates": ["ButtonC"]}]}]})");
    ShowView("Probe");
    // The value 1 satisfies the first inner list as well; 0 and 2 leave the empty one as the only
    // reason for the disabled collider.
    for (int value : {0, 1, 2}) {
        SetState("ButtonC", value);
        EXPECT_FALSE(ColliderEnabled("Probe/Thing")) << "ButtonC = " << value;
    }
}

// Here the drawer counts 0, 1, 2 and then returns to 0. The wrap belongs to the step from 2, not
// to every larger value, which is why 5 goes on to 6 below.
TEST_F(RoomPlay, IsIntCyclesBackToZeroAfterMaxStates) {
    std::vector<int> drawer;
    for (int i = 0; i < 4; ++i) {
        Tap("Wall1/Drawer");
        drawer.push_back(State("DrawerState"));
    }
    EXPECT_EQ(drawer, (std::vector<int>{1, 2, 0, 1}));
    // A value already above maxStates keeps growing.
    SetState("DrawerState", 5);
    Tap("Wall1/Drawer");
    EXPECT_EQ(State("DrawerState"), 6);
}

// The second click writes 1 over 1 and is still announced, so callbacks run for writes and not
// only for changes. Code that reacts to a state has to cope with repeats.
TEST_F(RoomPlay, IsBoolWritesItsValueOnEveryClick) {
    MoveTo("Left", "Wall2");
    int notified = 0;
    auto handle = States().RegistCallback("ButtonC", [&](int) { ++notified; });
    Tap("Wall2/ButtonC");
    Tap("Wall2/ButtonC");
    // The callback holds a reference to the local `notified`, so it is released before the test
    // can return.
    handle.Dispose();
    EXPECT_EQ(State("ButtonC"), 1);
    EXPECT_EQ(notified, 2);
}

TEST_F(RoomPlay, RefusedTapsLogTheirReasonAndChangeNothing) {
    struct Case {
        const char* name;
        const char* view;
        const char* object;
        std::pair<const char*, int> setUp;
        const char* reason;
        const char* unchangedState;
    };
    // Each row prepares one cause of refusal and names the state that an accepted tap would have
    // changed.
    const Case cases[] = {
        {"state condition", "Wall1", "Wall1/Key", {"DrawerState", 0}, "ステートの条件を満たしていません", "IsGetKey"},
        {"missing item", "Wall2", "Wall2/Box", {"IsGetKey", 0}, "アイテムが足りません", "IsOpenBox"},
        {"solved puzzle", "Wall1", "Wall1/DialA", {"IsClearDial", 1}, "謎を解き終わっています", "DialA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left leads from Wall1 to Wall2 and back again, so one press reaches the other wall.
        // Pressing it when already there would leave the wanted view.
        if (CurrentView() != c.view) MoveTo("Left", c.view);
        SetState(c.setUp.first, c.setUp.second);
        const int before = State(c.unchangedState);
        // Emptied right before the tap, so that a reason logged for an earlier row cannot satisfy
        // this one.
        log.Clear();
        Tap(c.object);
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_TRUE(log.Contains("Invalid"));
        EXPECT_EQ(State(c.unchangedState), before);
    }
}

// Only the value 1 counts as solved. With 2 the dial is still accepted and advances from 0 to 1.
TEST_F(RoomPlay, SolvedStateOtherThanOneDoesNotRefuse) {
    SetState("IsClearDial", 2);
    Tap("Wall1/DialA");
    EXPECT_EQ(State("DialA"), 1);
    EXPECT_FALSE(log.Contains("謎を解き終わっています"));
}

// An empty outer list offers no alternative that could hold, so the conditions fail, the reverse
// of an empty inner list. An object in override mode does not ask them on a tap: it sends OnPushed
// and logs neither the usual push line nor a refusal.
TEST_F(RoomPlay, EmptyAllowingListRefusesEveryTapButOverrideOnlySendsOnPushed) {
    MoveTo("Left", "Wall2");
    log.Clear();
    Tap("Wall2/Scripted");
    EXPECT_EQ(EventsNamed("OnPushed"), (std::vector<std::string>{"Scripted"}));
    EXPECT_FALSE(log.Contains("Scripted: ObjectBase OnPushed"));
    EXPECT_FALSE(log.Contains("Invalid"));
    // The room script asks the conditions itself: the empty list never holds.
    EXPECT_FALSE(Find("Wall2/Scripted").GetComponent<ObjectBase>()->IsValidTouch());
}

TEST_F(RoomPlay, ItemsAreConsumedAfterThePuzzleAttemptAndBeforeTheMove) {
    SetState("IsGetKey", 1);
    // Getting the key opens its detail view, which has to be closed before the walls and the bar
    // are used.
    CloseDetailView();
    MoveTo("Left", "Wall2");
    TapItem("Key");
    ASSERT_EQ(Panel().selectedItemName, "Key");
    log.Clear();
    Tap("Wall2/Box");
    EXPECT_EQ(State("IsOpenBox"), 1);
    EXPECT_EQ(State("IsUseKey"), 1);
    // The key is used up before the move is called. Other lines may stand between these, but
    // swapping any two of them fails.
    ExpectInOrder({"Box: ObjectBase OnPushed", "consumeItem :IsUseKey", "Box部屋移動処理を呼び出す", "MoveRoom", "Move to CloseUp"});
    // The used-up key left the bar, and with it the selection.
    EXPECT_EQ(Panel().selectedItemName, "");
    EXPECT_FALSE(Panel().createdItemButtons.contains("Key"));
    // The move is only requested within the tap; the close-up is the single live view after the
    // frames have run.
    Frames(2);
    EXPECT_EQ(CurrentView(), "CloseUp");
}

// A press writes 1 to the object's own state and also turns LightOn to 1. The release writes 0 and
// only then tries the puzzle. The ordinary click path, with its OnPushed line, is not taken.
TEST_F(RoomPlay, PressAndHoldWritesOnPressAndReleaseThenTriesItsPuzzle) {
    MoveTo("Left", "Wall2");
    Press("Wall2/Hold");
    EXPECT_EQ(State("HoldState"), 1);
    EXPECT_EQ(State("LightOn"), 1);
    EXPECT_TRUE(log.Contains("ownState:HoldState"));
    EXPECT_TRUE(log.Contains("StateManager.Instance.AllStates[ownState]:1"));
    // Cleared between the two halves, so the lines checked below can only come from the release.
    log.Clear();
    Release("Wall2/Hold");
    EXPECT_EQ(State("HoldState"), 0);
    EXPECT_TRUE(log.Contains("StateManager.Instance.AllStates[ownState]:0"));
    EXPECT_TRUE(log.Contains("Complete"));
    EXPECT_FALSE(log.Contains("Hold: ObjectBase OnPushed"));
}

// The conditions are asked again on release. If they fail by then, the state written on press
// stays at 1 and no puzzle attempt follows; unlike a refused tap, this one logs no "Invalid".
TEST_F(RoomPlay, PressAndHoldKeepsItsStateWhenTheReleaseIsRefused) {
    MoveTo("Left", "Wall2");
    Press("Wall2/Hold");
    SetState("IsOpenBox", 1);  // the allowing condition no longer holds
    log.Clear();
    Release("Wall2/Hold");
    EXPECT_EQ(State("HoldState"), 1);
    EXPECT_TRUE(log.Contains("ステートの条件を満たしていません"));
    EXPECT_FALSE(log.Contains("Invalid"));
    EXPECT_FALSE(log.Contains("Complete"));
}

TEST_F(RoomPlay, PushableButtonShowsItsPressedLookWhileDown) {
    // With the drawer at 2 the close-up region accepts a move.
    SetState("DrawerState", 2);
    MoveTo(nullptr, "CloseUp", "Wall1/CloseUpSpot");
    // Fetched after the move, because the lever belongs to the close-up and exists only while that
    // view does.
    auto* look = Find("CloseUp/Lever").GetComponent<Platform::SpriteRenderer>();
    EXPECT_FALSE(look->Enabled());
    Press("CloseUp/Lever");
    EXPECT_TRUE(look->Enabled());
    Release("CloseUp/Lever");
    EXPECT_FALSE(look->Enabled());
}

TEST_F(RoomPlay, RecreatedViewsHoldOneSubscriptionPerWatchedState) {
    for (int round = 0; round < 3; ++round) {
        MoveTo("Left", "Wall2");
        MoveTo("Left", "Wall1");
    }
    // Looked up after the last move, since every move replaces the view's objects and an earlier
    // pointer would be stale.
    auto* key = Find("Wall1/Key").GetComponent<ObjectBase>();
    EXPECT_EQ(key->observingActions.Size(), 2u);  // its sprite state and its hit-area state
    // Writes reach only the live view's objects (a left-over subscription of a destroyed object
    // would run on freed memory here).
    for (int value : {1, 0, 1}) SetState("IsGetKey", value);
    EXPECT_FALSE(ColliderEnabled("Wall1/Key"));
}

// ---------------------------------------------------------------- puzzles

TEST_F(RoomPlay, OrderedChoiceJudgesTheMostRecentInputs) {
    struct Case {
        std::vector<std::string> answer;
        std::vector<std::string> inputs;
        std::vector<std::string> results;
        std::vector<std::string> lastUserAnswer;
    };
    // The puzzle compares the latest inputs, at most as many as the answer has, with the start of
    // the answer. For answer A, B, C and inputs A, C, B, A, B, C it sees [A], then [A, C], [A, C,
    // B], [C, B, A], [B, A, B] and at last [A, B, C]. The fourth input is a mistake although it is
    // an A, because older inputs still stand before it.
    const Case cases[] = {
        {{"A", "B", "C"}, {"A", "B", "C"}, {"Correct", "Correct", "Complete"}, {"A", "B", "C"}},
        {{"A", "B", "C"}, {"A", "C", "B", "A", "B", "C"}, {"Correct", "Mistake", "Mistake", "Mistake", "Mistake", "Complete"}, {"A", "B", "C"}},
        {{"A", "B"}, {"B", "A", "B"}, {"Mistake", "Mistake", "Complete"}, {"A", "B"}},
        {{"A", "B", "C"}, {"X", "A", "B", "C"}, {"Mistake", "Mistake", "Mistake", "Complete"}, {"A", "B", "C"}},
        {{"A", "B", "C"}, {"A", "C", "B"}, {"Correct", "Mistake", "Mistake"}, {"A", "C", "B"}},
        {{"A", "B", "C"}, {"C", "B"}, {"Mistake", "Mistake"}, {"C", "B"}},
    };
    MoveTo("Left", "Wall2");
    for (const Case& c : cases) {
        MoveTo("Left", "Wall1");
        MoveTo("Left", "Wall2");  // a fresh puzzle with an empty userAnswer
        auto* puzzle = Find("Wall2/Order").GetComponent<ChoosingMysteryBase>();
        // Replaces the answer on the live component, after the puzzle has started, so the answer
        // in the view's file plays no part.
        puzzle->choosingAnswer = c.answer;
        std::vector<std::string> results;
        for (const std::string& input : c.inputs) {
            log.Clear();
            puzzle->TryClearMystery(input);
            // Tests for all three words, so an input that logged two verdicts would make the list
            // too long and fail the comparison.
            for (const char* r : {"Mistake", "Correct", "Complete"})
                if (log.Contains(r)) results.push_back(r);
        }
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(puzzle->userAnswer, c.lastUserAnswer);
        Seconds(0.6);  // a complete answer holds the navigation buttons meanwhile
    }
}

TEST_F(RoomPlay, OrderedChoiceSendsItsEventsThroughTheTaps) {
    MoveTo("Left", "Wall2");
    for (const char* b : {"Wall2/ButtonA", "Wall2/ButtonB", "Wall2/ButtonC"}) Tap(b);
    // Every accepted input announces a changed answer at once, while the clear event waits.
    EXPECT_EQ(EventsNamed("OnChangeUserAnswer").size(), 3u);
    EXPECT_TRUE(EventsNamed("OnClearMystery").empty());
    EXPECT_FALSE(Input().CanMoveRoom());
    // The two waits bracket the half-second delay: nothing has been sent after 0.4 seconds, and
    // the event is there after 0.55. Navigation reopens along with it.
    Seconds(0.4);
    EXPECT_TRUE(EventsNamed("OnClearMystery").empty());
    Seconds(0.15);
    EXPECT_EQ(EventsNamed("OnClearMystery"), (std::vector<std::string>{"Order"}));
    EXPECT_TRUE(Input().CanMoveRoom());
}

TEST_F(RoomPlay, PendingClearHoldsNavigationButtonsButNotObjects) {
    MoveTo("Left", "Wall2");
    for (const char* b : {"Wall2/ButtonA", "Wall2/ButtonB", "Wall2/ButtonC"}) Tap(b);
    // Tapped directly instead of through MoveTo, which would fail because the view is expected to
    // stay.
    TapUi("MainCanvas/MovePanel/LeftButton");
    Frames(2);
    EXPECT_EQ(CurrentView(), "Wall2");
    // Objects still take taps meanwhile.
    Tap("Wall2/Hold");
    EXPECT_EQ(State("LightOn"), 1);
    // Past the half second the same button works again, so the hold ends by itself.
    Seconds(0.6);
    MoveTo("Left", "Wall1");
}

TEST_F(RoomPlay, ANewAttemptCancelsThePendingClear) {
    MoveTo("Left", "Wall2");
    for (const char* b : {"Wall2/ButtonA", "Wall2/ButtonB", "Wall2/ButtonC"}) Tap(b);
    Tap("Wall2/ButtonA");  // within the half second: [B, C, A] is a mistake
    // The mistaken attempt releases navigation immediately, without waiting for the cancelled
    // delay to run out.
    EXPECT_TRUE(Input().CanMoveRoom());
    // Twice the delay, so a clear that was merely postponed would have shown up by now.
    Seconds(1.0);
    EXPECT_TRUE(EventsNamed("OnClearMystery").empty());
}

TEST_F(RoomPlay, LeavingTheViewWithAClearPendingReleasesNavigation) {
    // Lets the close-up region accept the move made while the clear is pending.
    SetState("DrawerState", 2);
    SetState("DialB", 1);
    SetState("DialA", 1);
    Tap("Wall1/DialA");  // DialA 2, DialB 1: complete
    EXPECT_FALSE(Input().CanMoveRoom());
    Tap("Wall1/CloseUpSpot");  // regions do not consult CanMoveRoom
    Frames(2);
    EXPECT_EQ(CurrentView(), "CloseUp");
    // The puzzle that held navigation is gone with its view, so leaving has to lift the hold;
    // otherwise the Back button below would stay blocked.
    EXPECT_TRUE(Input().CanMoveRoom());
    Seconds(1.0);
    EXPECT_TRUE(EventsNamed("OnClearMystery").empty());
    MoveTo("Back", "Wall1");
}

// This kind of puzzle ignores the order of inputs and reads the states themselves, here DialA 2
// and DialB 1.
TEST_F(RoomPlay, CombinationCompletesWhileEveryAnswerStateHolds) {
    struct Case {
        int dialA, dialB;  // before DialA is tapped (it advances by one)
        bool complete;
    };
    // The tap comes first: 1,1 becomes 2,1 and completes, 1,0 becomes 2,0 and lacks DialB, and 2,1
    // moves DialA past its answer to 3.
    for (const Case c : {Case{1, 1, true}, Case{1, 0, false}, Case{2, 1, false}, Case{3, 1, false}}) {
        SetState("DialA", c.dialA);
        SetState("DialB", c.dialB);
        log.Clear();
        Tap("Wall1/DialA");
        EXPECT_EQ(log.Contains("Complete"), c.complete) << c.dialA << "," << c.dialB;
        EXPECT_EQ(log.Contains("Mistake"), !c.complete);
        EXPECT_TRUE(EventsNamed("OnChangeUserAnswer").empty());
        // Lets a pending clear be sent before the next row, whose attempt would cancel it. Of the
        // four rows, the first alone leaves an event.
        Seconds(0.6);
    }
    EXPECT_EQ(EventsNamed("OnClearMystery"), (std::vector<std::string>{"DialPuzzle"}));
}

TEST_F(RoomPlay, EmptyCombinationAnswerCompletesOnEveryInput) {
    AddView("Probe", R"({"name": "Probe", "components": [{"type": "RoomBase", "moveMode": "None"}],
        "children": [{"name": "Any", "components": [{"type": "CombinationMysteryBase", "mysteryAnswerSet": []}]}]})");
    ShowView("Probe");
    auto* puzzle = Find("Probe/Any").GetComponent<Mystery::MysteryBase::CombinationMysteryBase>();
    // With no states to compare, nothing can contradict the answer, and the text of the input
    // makes no difference.
    for (const char* input : {"DialA", "anything"}) {
        log.Clear();
        puzzle->TryClearMystery(input);
        EXPECT_TRUE(log.Contains("Complete")) << input;
    }
    Seconds(0.6);
    EXPECT_EQ(EventsNamed("OnClearMystery"), (std::vector<std::string>{"Any"}));  // the second input replaced the first
}

TEST_F(RoomPlay, ClearSoundsPlayInSequenceThenFinish) {
    auto& puzzle = *Find("Wall1/DialPuzzle").GetComponent<Mystery::MysteryBase::CombinationMysteryBase>();
    // The finishing event goes to the object passed in, here the drawer, and not to the puzzle
    // that plays the clips.
    auto& target = Find("Wall1/Drawer");
    puzzle.ContinuousPlayback(target);
    Frames(1);
    EXPECT_TRUE(IsSounding("test_room/Audio/Clear1"));
    // After 1.1 seconds the first clip has ended and the second is running. The finish is absent
    // at about 1.3 seconds and present at about 1.5, so it follows the end of the second clip, not
    // its start.
    Seconds(1.1);
    EXPECT_TRUE(IsSounding("test_room/Audio/Clear2"));
    EXPECT_FALSE(IsSounding("test_room/Audio/Clear1"));
    Seconds(0.2);
    EXPECT_TRUE(EventsNamed("OnFinishedClip").empty());
    Seconds(0.2);
    EXPECT_EQ(EventsNamed("OnFinishedClip"), (std::vector<std::string>{"Drawer"}));
}

TEST_F(RoomPlay, EmptyOrderedAnswerIsReportedAndNeverCompletes) {
    AddView("Empty", R"({"name": "Empty", "components": [{"type": "RoomBase", "moveMode": "None"}],
        "children": [{"name": "Bad", "components": [{"type": "ChoosingMysteryBase", "choosingAnswer": []}]}]})");
    ShowView("Empty");
    EXPECT_TRUE(log.Contains("ChoosingMysteryBase on Empty/Bad has an empty choosingAnswer: it can never be solved"));
    auto* puzzle = Find("Empty/Bad").GetComponent<ChoosingMysteryBase>();
    // An empty answer gives no length to trim the inputs to. Each one must still be judged a
    // mistake, and the stored list must not grow with every tap.
    for (const char* input : {"A", "B", "A"}) {
        log.Clear();
        puzzle->TryClearMystery(input);
        EXPECT_TRUE(log.Contains("Mistake"));
        EXPECT_LE(puzzle->userAnswer.size(), 1u);
    }
}

// ---------------------------------------------------------------- navigation

TEST_F(RoomPlay, ButtonsShownFollowTheViewsMoveMode) {
    // Opens the region for the move below. The walls offer the two side buttons, and the close-up
    // offers Back alone.
    SetState("DrawerState", 2);
    EXPECT_TRUE(ButtonShown("Left") && ButtonShown("Right") && !ButtonShown("Back"));
    MoveTo(nullptr, "CloseUp", "Wall1/CloseUpSpot");
    EXPECT_TRUE(!ButtonShown("Left") && !ButtonShown("Right") && ButtonShown("Back"));
    log.Clear();
    MoveTo("Back", "Wall1");
    ExpectInOrder({"MoveRoom", "Move to Wall1"});
    EXPECT_TRUE(IsSounding("test_room/Audio/Move"));  // no backMoveSe: the default
}

TEST_F(RoomPlay, DirectionSoundIsPreferredToTheDefault) {
    MoveTo("Left", "Wall2");
    // Lets the sound of the first move end, so what is heard after the second move belongs to the
    // second.
    Seconds(0.5);
    MoveTo("Left", "Wall1");
    EXPECT_TRUE(IsSounding("test_room/Audio/Item"));
    EXPECT_FALSE(IsSounding("test_room/Audio/Move"));
}

TEST_F(RoomPlay, EachNavigationButtonHasOneSubscriberAfterMoves) {
    // Two walls form a ring, so Right alternates between Wall2 and Wall1. Every arrival connects
    // the buttons again, and a count above one would mean that an earlier view's connection still
    // answers the push.
    for (int i = 0; i < 3; ++i) MoveTo("Right", i % 2 ? "Wall1" : "Wall2");
    for (const char* b : {"LeftButton", "RightButton"})
        EXPECT_EQ(Find(std::string("MainCanvas/MovePanel/") + b).GetComponent<MoveButton>()->OnPushMoveButton().SubscriberCount(), 1u) << b;
}

TEST_F(RoomPlay, InputIsClosedUntilTheOldViewIsGoneAndTheNewOneHasStarted) {
    SetState("DrawerState", 2);
    // Called directly, with no frame in between, so both flags can be read while the move is under
    // way. Input stays closed as long as either of them is set.
    Find("Wall1/CloseUpSpot").GetComponent<Move::MoveHandler>()->MoveRoom();
    EXPECT_TRUE(Input().IsDestroyingRoom());
    EXPECT_TRUE(Input().IsLoadingRoom());
    EXPECT_FALSE(Input().CanInput());
    Frames(1);
    EXPECT_FALSE(Input().IsLoadingRoom());
    EXPECT_FALSE(Input().IsDestroyingRoom());
    EXPECT_TRUE(Input().CanInput());
    EXPECT_EQ(CurrentView(), "CloseUp");
}

TEST_F(RoomPlay, RegionMovesOnlyWhenSomeConditionListHolds) {
    struct Case {
        int openBox, drawer;
        bool moves;
    };
    // Either IsOpenBox at 1 or DrawerState at 2 is enough, and both together do no harm. Only the
    // row where neither holds stays on Wall1.
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 2, true}, Case{1, 2, true}}) {
        SetState("IsOpenBox", c.openBox);
        SetState("DrawerState", c.drawer);
        log.Clear();
        Tap("Wall1/CloseUpSpot");
        Frames(2);
        EXPECT_EQ(CurrentView(), c.moves ? "CloseUp" : "Wall1") << c.openBox << "," << c.drawer;
        // This line is logged for refused moves as well, so it shows that the tap arrived, not
        // that the view changed.
        EXPECT_TRUE(log.Contains("MoveRoom"));
        if (c.moves) MoveTo("Back", "Wall1");
    }
}

TEST_F(RoomPlay, InvalidTapRegionFollowsItsHitAreaRulesButIgnoresTaps) {
    AddView("Probe", R"({"name": "Probe", "components": [{"type": "RoomBase", "moveMode": "None"}],
        "children": [{"name": "Spot", "components": [{"type": "BoxCollider2D"},
          {"type": "MoveHandler", "isInvalidTap": true, "nextRoom": "test_room/Views/CloseUp",
           "isInvalidCollider": true, "invalidColliderStateSetList": [[{"stateName": "LightOn", "stateNum": 1}]],
           "rejudgeValidColliderStates": ["LightOn"]}]}]})");
    ShowView("Probe");
    // A region marked this way gets no pointer trigger at all, so a tap finds nothing to call.
    EXPECT_EQ(Find("Probe/Spot").GetComponent<Platform::PointerEventTrigger>(), nullptr);
    SetState("LightOn", 1);
    EXPECT_FALSE(ColliderEnabled("Probe/Spot"));
    SetState("LightOn", 0);
    EXPECT_TRUE(ColliderEnabled("Probe/Spot"));
    // Made while the collider is enabled, so the ignored tap is due to the missing trigger and not
    // to a closed hit area.
    Tap("Probe/Spot");
    Frames(1);
    EXPECT_EQ(CurrentView(), "Probe");
}

TEST_F(RoomPlay, SecondRegionMoveInTheSameFrameIsIgnored) {
    SetState("DrawerState", 2);
    auto* spot = Find("Wall1/CloseUpSpot").GetComponent<Move::MoveHandler>();
    log.Clear();
    // No frame runs between the two calls, so the second arrives while the first move is still
    // unfinished. Accepting both would create two close-ups.
    spot->MoveRoom();
    spot->MoveRoom();
    EXPECT_EQ(log.Count("Move to CloseUp"), 1);
    Frames(2);
    EXPECT_EQ(CurrentView(), "CloseUp");
}

TEST_F(RoomPlay, CallAnotherScriptRegionMovesOnlyWhenCalled) {
    MoveTo("Left", "Wall2");
    auto& box = Find("Wall2/Box");
    auto* trigger = box.GetComponent<Platform::PointerEventTrigger>();
    // The only pointer listener on the box is its room object's click.
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->triggers.size(), 1u);
    // The region on the box moves when called from code, though it added no listener of its own; a
    // second trigger entry above would mean that taps start the move as well.
    box.GetComponent<Move::MoveHandler>()->MoveRoom();
    Frames(2);
    EXPECT_EQ(CurrentView(), "CloseUp");
}

// ---------------------------------------------------------------- inventory

TEST_F(RoomPlay, ItemsFollowTheirConditions) {
    // The coin is obtained first on purpose, so that the bar order below can only come from the
    // order of these writes.
    SetState("IsGetCoin", 1);
    SetState("IsGetKey", 1);
    CloseDetailView();
    EXPECT_EQ(BarOrder(), (std::vector<std::string>{"Coin", "Key"}));  // in order of acquisition
    TapItem("Key");
    EXPECT_EQ(Panel().selectedItemName, "Key");
    // Using the key ends its condition for being in the bar. The button goes and the selection is
    // emptied within the same write, so no frame is needed before the checks.
    SetState("IsUseKey", 1);
    EXPECT_EQ(BarOrder(), (std::vector<std::string>{"Coin"}));
    EXPECT_EQ(Panel().selectedItemName, "");
}

TEST_F(RoomPlay, SelectionMovesBetweenItemsAndASecondTapOpensTheDetail) {
    SetState("IsGetCoin", 1);
    SetState("IsGetKey", 1);
    CloseDetailView();
    TapItem("Key");
    TapItem("Coin");
    EXPECT_EQ(Panel().selectedItemName, "Coin");
    EXPECT_FALSE(FrameShown("Key"));
    EXPECT_TRUE(FrameShown("Coin"));
    EXPECT_TRUE(log.Contains("SingleTapItemButton : Coin"));
    // A tap on an unselected item selects it, and a tap on the selected one opens its detail view
    // and keeps the selection.
    TapItem("Coin");
    EXPECT_EQ(Panel().selectedItemName, "Coin");
    EXPECT_EQ(Panel().detailItemName, "Coin");
    EXPECT_EQ(DetailSprite(), "test_room/Sprites/CoinDetail");
}

TEST_F(RoomPlay, RemovingAnotherItemKeepsTheSelectionAndItsFrame) {
    SetState("IsGetCoin", 1);
    SetState("IsGetKey", 1);
    CloseDetailView();
    TapItem("Coin");
    // Takes the key out of the bar while the coin is selected, so clearing the selection on any
    // removal would fail here.
    SetState("IsUseKey", 1);
    EXPECT_EQ(Panel().selectedItemName, "Coin");
    EXPECT_TRUE(FrameShown("Coin"));
}

TEST_F(RoomPlay, FirstAcquisitionOpensTheDetailViewOnce) {
    // No item is tapped: the write alone puts the key in the bar and opens its detail view.
    SetState("IsGetKey", 1);
    ASSERT_NE(world().FindWithTag("ItemDetailImage"), nullptr);
    EXPECT_EQ(DetailSprite(), "test_room/Sprites/KeyDetail");
    EXPECT_EQ(Panel().detailItemName, "Key");
    EXPECT_TRUE(Store().ItemFirstGetStates.at("Key"));
    CloseDetailView();
    // Losing and regaining the key puts its button back, but the first-get flag is already set, so
    // the view stays closed.
    SetState("IsGetKey", 0);
    SetState("IsGetKey", 1);
    EXPECT_EQ(world().FindWithTag("ItemDetailImage"), nullptr);
    // An item without isOpenDetailView never opens it.
    SetState("IsGetCoin", 1);
    EXPECT_EQ(world().FindWithTag("ItemDetailImage"), nullptr);
}

TEST_F(RoomPlay, ItemsPresentAtStartOpenNoDetailView) {
    SetState("IsGetKey", 1);
    CloseDetailView();
    // Puts the flag back as if the key had never been obtained. The view then stays closed only
    // because the key is already there when the scene starts, and starting sets the flag again.
    Store().ItemFirstGetStates["Key"] = false;
    // Entering the scene again reads the saved data, so both the states and the flags have to be
    // stored first.
    Store().SaveStates();
    Store().SaveItemFirstGetStates();
    EnterMain();
    EXPECT_EQ(BarOrder(), (std::vector<std::string>{"Key"}));
    EXPECT_EQ(world().FindWithTag("ItemDetailImage"), nullptr);
    EXPECT_TRUE(Store().ItemFirstGetStates.at("Key"));
}

TEST_F(RoomPlay, DetailImageTapIsHandedToTheRoomScript) {
    SetState("IsGetKey", 1);
    Seconds(0.5);  // the canvas's showing tweens hold input while they run
    TapUi("ItemDetailCanvas/Body/DetailImage");
    EXPECT_EQ(EventsNamed("UseItem"), (std::vector<std::string>{"DetailImage"}));
}

// The detail view shows one item and the bar selects another: a tap on the picture combines them
// when a recipe names the pair, in either order, and otherwise changes nothing.
TEST_F(RoomPlay, DetailTapCombinesTheShownItemWithTheSelectedOne) {
    struct Case {
        const char* shown;
        const char* selected;  // "" leaves the shown item selected
        bool recipes;
        bool combines;
    };
    // Both orders of the pair, then a tap with no second item selected, then a pair without a
    // recipe.
    const Case cases[] = {
        {"Key", "Coin", true, true},
        {"Coin", "Key", true, true},
        {"Key", "", true, false},
        {"Key", "Coin", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " + " + c.selected + (c.recipes ? "" : ", no recipes"));
        // Undoes the previous combination, which sets both states and takes both items away.
        // IsUseKey is reset first, so the key returns before the coin and the bar order is the
        // same in every case.
        for (const char* state : {"IsUseKey", "IsOpenBox"}) SetState(state, 0);
        SetState("IsGetKey", 1);
        SetState("IsGetCoin", 1);
        CloseDetailView();
        Frames(1);  // buttons made by the writes above listen from their first frame
        // Recorded events run on across the cases, so each case checks for one more instead of a
        // total.
        const size_t usesBefore = EventsNamed("UseItem").size();
        log.Clear();
        TapItem(c.shown);
        TapItem(c.shown);
        Seconds(0.5);
        ASSERT_EQ(Panel().detailItemName, c.shown);
        // Selecting in the bar leaves the detail view on the item it shows, so the shown and the
        // selected item can differ.
        if (*c.selected) TapItem(c.selected);
        auto* combiner = world().FindWithTag("ItemDetailImage")->GetComponent<UI::MainGame::Item::ItemCombiner>();
        ASSERT_NE(combiner, nullptr);
        // Emptied on the open view's component, so the pair is tried and finds no recipe.
        if (!c.recipes) combiner->combineList.clear();
        TapUi("ItemDetailCanvas/Body/DetailImage");
        EXPECT_EQ(EventsNamed("UseItem").size(), usesBefore + 1);  // the room script still hears the tap
        EXPECT_EQ(State("IsUseKey"), c.combines ? 1 : 0);
        EXPECT_EQ(State("IsOpenBox"), c.combines ? 1 : 0);
        EXPECT_EQ(BarOrder(), c.combines ? std::vector<std::string>{} : (std::vector<std::string>{"Key", "Coin"}));
        EXPECT_EQ(IsSounding("test_room/Audio/Clear1"), c.combines);
        // Clear2 marks a pair that was tried without a match. With nothing else selected there is
        // no pair, so neither sound plays and neither line is logged.
        EXPECT_EQ(IsSounding("test_room/Audio/Clear2"), !c.recipes);
        EXPECT_EQ(log.Contains(std::string("CombineItem : ") + c.shown + " + " + c.selected), c.combines);
        EXPECT_EQ(log.Contains("No combination: Key + Coin"), !c.recipes);
        CloseDetailView();
        Seconds(2.0);  // the combination sound ends before the next case listens for it
    }
}

// ---------------------------------------------------------------- main scene manager

TEST_F(RoomPlay, MusicRuleIsAppliedOnceWhenTheSceneStarts) {
    struct Case {
        const char* fields;  // the manager's music fields in a variant of the main scene
        int musicOn;
        bool playingBefore;  // the title's music ("Item" here) is playing when the scene loads
        const char* clip;    // what plays afterwards; nullptr: nothing
    };
    // With `_doUseBgm` false the scene leaves the music as it finds it, playing or silent. With it
    // true the room's music starts, unless `_doCheckBgm` is also true and MusicOn is 0, in which
    // case even the title's music is stopped.
    const Case cases[] = {
        {R"("_doUseBgm": true, "_doCheckBgm": true)", 1, false, "test_room/Audio/Bgm"},
        {R"("_doUseBgm": true, "_doCheckBgm": true)", 0, true, nullptr},
        {R"("_doUseBgm": true, "_doCheckBgm": false)", 0, false, "test_room/Audio/Bgm"},
        {R"("_doUseBgm": false, "_doCheckBgm": true)", 0, true, "test_room/Audio/Item"},
        {R"("_doUseBgm": false, "_doCheckBgm": true)", 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        WriteMainVariant(R"("_doUseBgm": true, "_doCheckBgm": true)", c.fields);
        SetState("MusicOn", c.musicOn);
        // The scene loaded below reads its states from the save, so an unsaved MusicOn would not
        // reach it.
        Store().SaveStates();
        if (c.playingBefore)
            Audio().BGMLoadAndPlay(tw.content.LoadAsset<Platform::AudioClip>("test_room/Audio/Item"));
        else
            Audio().BGMStop();
        EnterMain(true, "test_room/Scenes/Variant");
        ASSERT_EQ(Audio().IsPlayBGM(), c.clip != nullptr);
        if (c.clip) {
            EXPECT_EQ(Audio().BGMSource->Player().Clip()->address, c.clip);
        }
        // Later writes of the state leave the music alone.
        SetState("MusicOn", 1 - c.musicOn);
        EXPECT_EQ(Audio().IsPlayBGM(), c.clip != nullptr);
    }
}

TEST_F(RoomPlay, TimerIsRestoredAfterLeavingAndReenteringTheMainScene) {
    Seconds(100);
    Manager().SaveTimer();
    EXPECT_TRUE(log.Contains("Saved playingTimer."));
    EnterMain();
    // The restored time plus the second that EnterMain waits, hence a lower bound and not an exact
    // value.
    EXPECT_GE(Manager().PlayingTimer(), 100.0f);
    const float start = Manager().PlayingTimer();
    // Measured as a difference, to show that the restored timer counts on at the normal rate.
    Seconds(2);
    EXPECT_NEAR(Manager().PlayingTimer() - start, 2.0f, 0.05f);
}

TEST_F(RoomPlay, QuittingSavesTheTimer) {
    Seconds(3);
    // Nothing calls SaveTimer here, so the stored time can only come from the quit.
    world().Quit();
    EXPECT_TRUE(log.Contains("Saved playingTimer."));
    EXPECT_NEAR(Platform::SaveStore::Current().Load<float>("test_room/PlayingTime"), Manager().PlayingTimer(), 1e-4f);
    EXPECT_GE(Manager().PlayingTimer(), 3.0f);
}

TEST_F(RoomPlay, ThePlayTimeStandsStillWhileTheAppIsPaused) {
    // Written to the save before entering, so the timer starts from 100 and a timer that was reset
    // would show.
    Platform::SaveStore::Current().Save<float>("test_room/PlayingTime", 100);
    EnterMain();
    const float before = Manager().PlayingTimer();
    world().SetPaused(true);
    Frames(120);
    Seconds(2);
    // Compared exactly, because not even one frame's step may be added while paused, whether time
    // passes by frames or by seconds.
    EXPECT_EQ(Manager().PlayingTimer(), before);
    world().SetPaused(false);
    // Sixty frames make one second here, so the timer takes up again without catching up on the
    // paused time.
    Frames(60);
    EXPECT_NEAR(Manager().PlayingTimer() - before, 1.0f, 0.02f);
}

TEST_F(RoomPlay, TimeNotSavedIsLostOnReentry) {
    Seconds(5);
    EnterMain();
    // The five seconds were never stored. What remains is the settling second of the new entry,
    // while a kept timer would stand above five.
    EXPECT_LT(Manager().PlayingTimer(), 2.0f);
}

TEST_F(RoomPlay, HowToIsShownOnTheFirstEntryOnly) {
    // Takes back the flag that SetUp stores for every other test.
    Platform::SaveStore::Current().Save<bool>("test_room/doWatchHowto", false);
    EnterMain();
    EXPECT_NE(FindRoot("HowToCanvas"), nullptr);
    // Closing the how-to stores the flag (the title flow's part); later entries skip it.
    Platform::SaveStore::Current().Save<bool>("test_room/doWatchHowto", true);
    EnterMain();
    EXPECT_EQ(FindRoot("HowToCanvas"), nullptr);
}

TEST_F(RoomPlay, LoadingPanelFadesBeforeInputIsReleased) {
    Input().SetIsLoadingScene(true);  // as the title's start button does
    // Returns without the settling second, so the panel can still be seen and input is still held.
    EnterMain(/*settle=*/false);
    Frames(2);
    EXPECT_NE(FindRoot("LoadingPanel"), nullptr);
    EXPECT_TRUE(Input().IsLoadingScene());
    Seconds(1.0);
    EXPECT_EQ(FindRoot("LoadingPanel"), nullptr);
    EXPECT_FALSE(Input().IsLoadingScene());
}

TEST_F(RoomPlay, LeavingTheMainSceneWhileItsLoadingPanelFadesStillReopensInput) {
    // Makes the how-to due on this entry, so its absence at the end shows that it was dropped with
    // the scene.
    Platform::SaveStore::Current().Save<bool>("test_room/doWatchHowto", false);
    Input().SetIsLoadingScene(true);
    EnterMain(/*settle=*/false);
    // A scene without objects: nothing in it could reopen input, so that has to come from the
    // scene being left.
    tw.WriteContent("test_room/Scenes/Elsewhere.json", R"({"objects": []})");
    EnterMain(/*settle=*/false, "test_room/Scenes/Elsewhere");
    Seconds(1.0);
    EXPECT_EQ(FindRoot("LoadingPanel"), nullptr);
    EXPECT_FALSE(Input().IsLoadingScene()) << "the next scene would never take a tap";
    EXPECT_EQ(FindRoot("HowToCanvas"), nullptr) << "the how-to belongs to the scene that was left";
}

TEST_F(RoomPlay, AQuitBeforeTheFirstFrameOrByASecondManagerKeepsTheSavedTime) {
    Platform::SaveStore& save = Platform::SaveStore::Current();
    save.Save<float>("test_room/PlayingTime", 100);
    // Loaded directly, because EnterMain would also run the scene's first frame.
    world().LoadScene("test_room/Scenes/Main");
    Frames(1);  // the scene is in place; its first frame has not run
    world().Quit();
    // A manager that has not started yet has no time of its own to store, and writing its fresh
    // timer would replace the 100.
    EXPECT_FLOAT_EQ(save.Load<float>("test_room/PlayingTime"), 100);

    EnterMain();
    ASSERT_GE(Manager().PlayingTimer(), 100.0f);
    // The first manager stays the instance. The copy's own timer must not reach the save when both
    // are told to quit.
    auto& second = world().CreateObject("SecondManager").AddComponent<SceneManagers::MainGameManager>();
    EXPECT_NE(&second, &Manager());
    world().Quit();  // the second copy has not gone yet: its quit point runs too
    EXPECT_FLOAT_EQ(save.Load<float>("test_room/PlayingTime"), Manager().PlayingTimer());
}

TEST_F(RoomPlay, ASecondMovePanelRemovesItself) {
    Frames(1);
    GameObject& panel = Find("MainCanvas/MovePanel");
    GameObject& copy = world().CreateObject("SecondMovePanel");
    copy.AddComponent<MovePanel>();
    // The copy asks for its removal as soon as the component is added; the frame below carries it
    // out.
    EXPECT_TRUE(copy.IsDestroyRequested());
    Frames(1);
    EXPECT_EQ(MovePanel::Instance(), panel.GetComponent<MovePanel>());
    EXPECT_EQ(world().FindComponents<MovePanel>().size(), 1u);
}

TEST_F(RoomPlay, AMainSceneWithoutAStateManagerLogsEachFaultAndGoesOn) {
    // The store's component taken out of the scene file.
    std::string text = tw.content.ReadText("test_room/Scenes/Main", {".json"});
    // The cut runs from the component's opening brace to the comma after its last field, so the
    // remaining list is still valid JSON. Both ends are checked before anything is erased.
    const size_t from = text.find(R"({"type": "StateManager",)");
    const std::string last = R"("itemNameList": ["Key", "Coin"]},)";
    const size_t to = text.find(last, from);
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
    text.erase(from, to + last.size() - from);
    tw.WriteContent("test_room/Scenes/NoStore.json", text);
    Input().SetIsLoadingScene(true);

    // No StateManager instance exists in this scene, so the rest of the test keeps away from Store
    // and the state helpers, which need one.
    EnterMain(true, "test_room/Scenes/NoStore");
    std::vector<std::string> errors;
    for (const Platform::LogLine& line : log.Lines())
        if (line.level == Platform::LogLevel::Error && line.text.rfind("Error in ", 0) == 0) errors.push_back(line.text);
    ASSERT_FALSE(errors.empty());
    // Every dependent object has to report the missing store under its own path, which shows that
    // the first failure did not keep the others from starting.
    for (const char* paths : {"of RoomManagers:", "of MainCanvas/ItemBar:", "of Wall1/Drawer:", "of Wall1/CloseUpSpot:"}) {
        bool named = false;
        // Both parts must stand in the same line; the path in one error and the reason in another
        // do not count.
        for (const std::string& e : errors) named = named || (e.find(paths) != std::string::npos && e.find("StateManager is required") != std::string::npos);
        EXPECT_TRUE(named) << "no error names " << paths;
    }
    EXPECT_TRUE(log.Contains(std::string(State::StateManager::kFullTypeName) + Scripts::Tool::kNoSingletonSentence));
    EXPECT_FALSE(Input().IsLoadingScene()) << "the loading panel still opens input";
    EXPECT_GT(Manager().PlayingTimer(), 0.5f) << "the timer still counts";
    Tap("Wall1/Drawer");  // an object that could not start takes no tap, and nothing breaks
    MoveTo("Right", "Wall2");
}

}  // namespace
}  // namespace Quillon::Testing
