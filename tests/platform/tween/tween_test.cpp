// The tween library on the fake clock: punch segments, loops and loop types, delays and start
// callbacks, forced completion, kill and linking, sequences, rotation, fades and easing numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/scene2d/components2d.h"
#include "platform/tween/tweens.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TestWorld;

namespace {

constexpr float kTol = 1e-4f;

// Each test gets its own world and clock. Objects belong to the world, so the references returned
// by Object stay usable until the test destroys them or ends. One frame of the clock is 1/60 s.
class TweenTest : public ::testing::Test {
protected:
    GameObject& Object(const std::string& name = "O") { return t.world.CreateObject(name); }
    Transform& Tr(GameObject& o) { return o.transform(); }
    TestWorld t;
};

// ---------------------------------------------------------------- punch

TEST(PunchRule, OffsetsAtSegmentBoundariesOfTheWorkedExample) {
    // d = 1, T = 0.5, vibrato 10, elasticity 1: five segments of 1/30, 2/30 ... 5/30 seconds.
    struct Case {
        double at;
        float factor;
    };
    // The times are running sums of the segment lengths: 1, 3, 6, 10 and 15 thirtieths. The swing
    // changes sign at each boundary and loses a fifth of its height: 1, -0.8, 0.6, -0.4, 0. The
    // 1.0 in the divisions keeps them from being integer divisions.
    const Case cases[] = {{0, 0}, {1.0 / 30, 1}, {3.0 / 30, -0.8f}, {6.0 / 30, 0.6f}, {10.0 / 30, -0.4f}, {0.5, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(Tweens::PunchFactor(static_cast<float>(c.at), 0.5f, 10, 1), c.factor, kTol) << "at " << c.at;
    // Inside a segment the offset is eased out-quad from the previous offset.
    const double mid = (1.0 / 30 + 3.0 / 30) / 2;
    // Out-quad at half time is 1 - 0.5 x 0.5 = 0.75, so the offset has gone three quarters of the
    // way from 1 to -0.8, which is -0.35.
    EXPECT_NEAR(Tweens::PunchFactor(static_cast<float>(mid), 0.5f, 10, 1), 1 + (-0.8f - 1) * 0.75f, kTol);
}

TEST(PunchRule, ElasticityScalesOddSwingsAndSegmentsNeverFallBelowTwo) {
    // Elasticity 0.5: the first backswing is -0.5 x 0.8.
    EXPECT_NEAR(Tweens::PunchFactor(3.0f / 30, 0.5f, 10, 0.5f), -0.4f, kTol);
    // Clamped to 1.
    EXPECT_NEAR(Tweens::PunchFactor(3.0f / 30, 0.5f, 10, 3), -0.8f, kTol);
    // vibrato 1 x 0.5 s gives 0 segments by the product; two are used: 1/6 s to +1, then back to 0.
    EXPECT_NEAR(Tweens::PunchFactor(0.5f / 3, 0.5f, 1, 1), 1, kTol);
    // The second segment is twice as long as the first, 2/6 s after 1/6 s, so the two fill the 0.5
    // s exactly.
    EXPECT_NEAR(Tweens::PunchFactor(0.5f, 0.5f, 1, 1), 0, kTol);
}

TEST_F(TweenTest, PunchScaleOnAnObjectFollowsTheSegmentsAndEndsExactlyOnTheStart) {
    // The start scale is 2 rather than 1 to show that the punch is added to it and does not
    // multiply it: x peaks at 2 + 1 and y at 2 - 0.5.
    GameObject& o = Object();
    Tr(o).SetLocalScale({2, 2, 1});
    bool done = false;
    Tweens::PunchScale(Tr(o), {1, -0.5f, 0}, 0.5f, 10, 1).OnComplete([&] { done = true; });
    t.Frames(2);  // 1/30 s: first peak
    EXPECT_NEAR(Tr(o).LocalScale().x, 3, kTol);
    EXPECT_NEAR(Tr(o).LocalScale().y, 1.5f, kTol);
    t.Frames(4);  // 0.1 s: first backswing
    EXPECT_NEAR(Tr(o).LocalScale().x, 2 - 0.8f, kTol);
    t.Frames(24);  // 0.5 s
    EXPECT_TRUE(done);
    // Compared exactly, without tolerance. A button punched many times would drift in size if the
    // last frame left a rounding error behind.
    EXPECT_EQ(Tr(o).LocalScale(), (Vector3{2, 2, 1}));
}

TEST_F(TweenTest, ButtonPunchReachesItsFirstPeak) {
    // The press feedback of buttons: (-0.1, +0.2, 0), 0.3 s, vibrato 12 -> 3 segments, first 0.05 s.
    GameObject& o = Object();
    // 12 x 0.3 s is 3.6, cut down to 3 segments. Their lengths stand as 1 : 2 : 3, so the first
    // takes a sixth of 0.3 s, which is three frames.
    Tweens::PunchScale(Tr(o), {-0.1f, 0.2f, 0}, 0.3f, 12, 1);
    t.Frames(3);
    EXPECT_NEAR(Tr(o).LocalScale().x, 0.9f, kTol);
    EXPECT_NEAR(Tr(o).LocalScale().y, 1.2f, kTol);
    // Eighteen frames in all make up the full 0.3 s, and the scale must be back at exactly one.
    t.Frames(15);
    EXPECT_EQ(Tr(o).LocalScale(), Vector3::One());
}

// ---------------------------------------------------------------- loops

struct LoopCase {
    // Counts the cycles played in all, not the repeats after the first. Both 0 and 1 play once.
    int loops;
    LoopType type;
    // Local x after the last cycle of a move from 0 to 10.
    float end;
};

// Joins the fixture's helpers with the parameter, so that a TEST_P body can use both.
class LoopEnd : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopEnd, MoveOfTenEndsWhereTheLoopRuleSays) {
    const LoopCase c = GetParam();
    GameObject& o = Object();
    int completions = 0;
    Tween tw = Tweens::MoveLocal(Tr(o), {10, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    const int cycles = c.loops <= 1 ? 1 : c.loops;
    // Looks 0.05 s before the end and then 0.05 s after it, for three cycles at 1.45 s and 1.55 s.
    // The margin keeps the checks clear of the frame on which the tween ends.
    t.Seconds(0.5 * cycles - 0.05);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(completions, 0);
    t.Seconds(0.1);
    EXPECT_NEAR(Tr(o).LocalPosition().x, c.end, kTol);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive());
    // The handle still answers after the tween has left the engine. Completion is what tells this
    // end from a kill, after which IsComplete is false.
    EXPECT_TRUE(tw.IsComplete());
}

// A yoyo ends on the start after an even number of cycles and on the target after an odd one.
// Incremental adds the distance once per cycle, 3 x 10 = 30.
INSTANTIATE_TEST_SUITE_P(Types, LoopEnd,
                         ::testing::Values(LoopCase{0, LoopType::Restart, 10}, LoopCase{1, LoopType::Yoyo, 10},
                                           LoopCase{3, LoopType::Restart, 10}, LoopCase{2, LoopType::Yoyo, 0},
                                           LoopCase{3, LoopType::Yoyo, 10}, LoopCase{3, LoopType::Incremental, 30}));

TEST_F(TweenTest, YoyoReturnsWithTheEaseMirroredInTime) {
    GameObject& o = Object();
    Tweens::MoveLocal(Tr(o), {10, 0, 0}, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    t.Seconds(0.25);
    EXPECT_NEAR(Tr(o).LocalPosition().x, 10 * 0.25f * 0.25f, 1e-3f);
    t.Seconds(1.0);  // 0.25 s into the way back: the same curve read from its end
    // A quarter into the way back the curve is read at 0.75, giving 5.625. If the way back were
    // eased afresh from its own start, the value would be 10 - 0.625 = 9.375.
    EXPECT_NEAR(Tr(o).LocalPosition().x, 10 * 0.75f * 0.75f, 1e-3f);
}

TEST_F(TweenTest, RestartJumpsBackAndIncrementalCarriesOn) {
    GameObject& a = Object("a");
    GameObject& b = Object("b");
    Tweens::MoveLocal(Tr(a), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    Tweens::MoveLocal(Tr(b), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    // Two full cycles and half of the third: restart shows the half alone, incremental shows 20 +
    // 5.
    t.Seconds(2.5);
    EXPECT_NEAR(Tr(a).LocalPosition().x, 5, 1e-3f);
    EXPECT_NEAR(Tr(b).LocalPosition().x, 25, 1e-3f);
}

TEST_F(TweenTest, SequenceLoopsFollowTheSameRules) {
    // As show and hide settings build them: one tween in a sequence that carries the loops.
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    for (const Case c : {Case{2, LoopType::Yoyo, 0}, Case{3, LoopType::Yoyo, 10}, Case{3, LoopType::Incremental, 30}, Case{2, LoopType::Restart, 10}}) {
        GameObject& o = Object();
        int completions = 0;
        // The sequence handle is a temporary, and the animation plays on without it. The ease is
        // left at its default because only the end of the last cycle is looked at. The counter is
        // captured by reference, so each sequence has to finish before its pass of the loop ends.
        Sequence(t.world).Append(Tweens::MoveLocal(Tr(o), {10, 0, 0}, 0.5f)).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        t.Seconds(0.5 * c.loops + 0.05);
        EXPECT_NEAR(Tr(o).LocalPosition().x, c.end, kTol) << c.loops << " loops of type " << static_cast<int>(c.type);
        EXPECT_EQ(completions, 1);
    }
}

// ---------------------------------------------------------------- delay, start, completion

TEST_F(TweenTest, DelayThenStartCallbackThenStartValuesRead) {
    GameObject& o = Object();
    std::vector<std::string> events;
    Tweens::MoveLocal(Tr(o), {10, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.2f)
        .OnStart([&] { events.push_back("start at x=" + std::to_string(static_cast<int>(Tr(o).LocalPosition().x))); })
        .OnComplete([&] { events.push_back("complete"); });
    t.Seconds(0.1);
    // If the start value were read when the tween was made, the move would run from 0 and the
    // later check would find 5 instead of 7.
    Tr(o).SetLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    t.Seconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"start at x=4"}));
    t.Seconds(0.25);
    // 0.25 s into the move is half of the way from 4 to 10. The tolerance stays below the 0.2 that
    // the object moves in one frame.
    EXPECT_NEAR(Tr(o).LocalPosition().x, 7, 0.15f);
    t.Seconds(0.3);
    EXPECT_EQ(events, (std::vector<std::string>{"start at x=4", "complete"}));
    // The end is exact although the start was moved, because the target is absolute and not a
    // distance.
    EXPECT_EQ(Tr(o).LocalPosition().x, 10);
}

TEST_F(TweenTest, SequenceStartCallbackRunsBeforeItsTweenReadsStartValues) {
    // The object begins at 0, which is also the target. Were the start value read before the
    // callback, the tween would run from 0 to 0 and overwrite the -100 on its first step.
    GameObject& o = Object();
    Sequence(t.world)
        .OnStart([&] { Tr(o).SetLocalPosition({-100, 0, 0}); })
        .SetDelay(0.1f)
        .Append(Tweens::MoveLocal(Tr(o), {0, 0, 0}, 1.0f).SetEase(Ease::Linear));
    t.Seconds(0.05);
    EXPECT_EQ(Tr(o).LocalPosition().x, 0) << "nothing happens during the delay";
    // 0.6 s in all, less the delay of 0.1 s, is half of the move from -100 to 0.
    t.Seconds(0.55);
    EXPECT_NEAR(Tr(o).LocalPosition().x, -50, 1e-3f);
}

TEST_F(TweenTest, ForcedCompletionJumpsToTheLastCycleEndWithoutTheStartCallback) {
    GameObject& o = Object();
    int starts = 0, completions = 0;
    Tween tw = Tweens::MoveLocal(Tr(o), {10, 0, 0}, 1.0f).SetDelay(0.5f).SetLoops(3, LoopType::Incremental);
    tw.OnStart([&] { ++starts; }).OnComplete([&] { ++completions; });
    t.Frames(2);
    // Two frames are still well inside the 0.5 s delay, so the tween has neither started nor read
    // a start value. Completing it must read the value now and apply all three increments.
    tw.Complete();
    EXPECT_EQ(Tr(o).LocalPosition().x, 30);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(completions, 1);
    // A second call on a finished tween must change nothing, and the five seconds that follow show
    // that no leftover of the delay or the loops plays later.
    tw.Complete();
    t.Seconds(5);
    EXPECT_EQ(completions, 1) << "completion runs once";
    EXPECT_EQ(starts, 0);
}

TEST_F(TweenTest, ForcedCompletionOfARunningSequenceAndOfAnEndlessTween) {
    GameObject& o = Object();
    int completions = 0;
    // Two yoyo cycles are used so that the right end differs from the tween's own target: jumping
    // to {3, 3, 3} would be wrong.
    Sequence seq = Sequence(t.world).Append(Tweens::Scale(Tr(o), {3, 3, 3}, 1.0f)).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completions; });
    t.Seconds(0.3);
    seq.Complete();
    EXPECT_EQ(Tr(o).LocalScale(), Vector3::One()) << "an even yoyo ends on the start";
    EXPECT_EQ(completions, 1);

    GameObject& e = Object("endless");
    Tween endless = Tweens::MoveLocal(Tr(e), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completions; });
    t.Seconds(0.5);
    // An endless tween has no last cycle to jump to, so the call leaves it playing and runs no
    // callback. The count stays at the 1 of the sequence above.
    endless.Complete();
    EXPECT_TRUE(endless.IsActive());
    EXPECT_NEAR(Tr(e).LocalPosition().x, 5, 0.2f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillLeavesValuesAndRunsNothing) {
    GameObject& o = Object();
    bool done = false;
    Tween tw = Tweens::MoveLocal(Tr(o), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    t.Seconds(0.5);
    // The value is read rather than worked out, so the test depends only on it not changing after
    // the kill.
    const float x = Tr(o).LocalPosition().x;
    tw.Kill();
    t.Seconds(1);
    EXPECT_EQ(Tr(o).LocalPosition().x, x);
    EXPECT_FALSE(done);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(tw.IsComplete());
}

// Two ways to die with an object. The sequence moves "other" but is linked to "linked", so the
// link alone must stop it. The scale tween has no link and must stop because its own target is
// gone.
TEST_F(TweenTest, LinkedOrTargetObjectDestroyedKillsWithoutCompletion) {
    GameObject& linked = Object("linked");
    GameObject& other = Object("other");
    GameObject& target = Object("target");
    int completions = 0;
    Sequence linkedSeq = Sequence(t.world).Append(Tweens::MoveLocal(Tr(other), {1, 0, 0}, 1.0f)).SetLink(linked).OnComplete([&] { ++completions; });
    Tween onTarget = Tweens::Scale(Tr(target), {2, 2, 2}, 1.0f).OnComplete([&] { ++completions; });
    t.Seconds(0.2);
    t.world.Destroy(linked);
    t.world.Destroy(target);
    t.Seconds(2);
    EXPECT_FALSE(linkedSeq.IsActive());
    EXPECT_FALSE(onTarget.IsActive());
    EXPECT_EQ(completions, 0);
    // The object that was being moved still exists, and its unfinished position proves that the
    // tween inside the sequence stopped too.
    EXPECT_LT(Tr(other).LocalPosition().x, 1);
    // Nothing may remain registered with the engine, or a later frame could touch a destroyed
    // transform.
    EXPECT_EQ(TweenEngine::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenMadeInACallbackStartsInTheNextFrame) {
    GameObject& o = Object();
    // Declared before the lambda that fills it, because the callback captures it by reference and
    // runs later.
    Tween second;
    Tweens::MoveLocal(Tr(o), {1, 0, 0}, 0.1f).OnComplete([&] { second = Tweens::MoveLocal(Tr(o), {2, 0, 0}, 1.0f).SetEase(Ease::Linear); });
    t.Seconds(0.1);
    ASSERT_TRUE(second.IsActive());
    // The new tween is already active but has not moved anything in the frame that created it.
    // This keeps the engine from advancing a tween by a frame in which it did not yet exist.
    EXPECT_EQ(Tr(o).LocalPosition().x, 1);
    t.Frames(1);
    // It starts from the 1 where the first move ended, so one frame of a one second move to 2 adds
    // 1/60.
    EXPECT_NEAR(Tr(o).LocalPosition().x, 1 + 1.0f / 60, kTol);
}

// ---------------------------------------------------------------- sequences

TEST_F(TweenTest, SequenceOfMovesIntervalsAndCallbacksRepeatsFromItsStart) {
    // One cycle lasts 3 s: waiting until 1 s, up until 2 s, down until 3 s. The callbacks take no
    // time and sit at 2 s and 3 s. The checks fall at 0.5, 2.0, 2.9, 3.5 and 5.0 s.
    GameObject& o = Object();
    Tr(o).SetLocalPosition({0, 0, 0});
    std::vector<std::string> calls;
    Sequence(t.world)
        .AppendInterval(1.0f)
        .Append(Tweens::MoveLocal(Tr(o), {0, 10, 0}, 1.0f))
        .AppendCallback([&] { calls.push_back("at top"); })
        .Append(Tweens::MoveLocal(Tr(o), {0, 5, 0}, 1.0f))
        .AppendCallback([&] { calls.push_back("end"); })
        .SetLoops(-1)
        .SetLink(o);
    t.Seconds(0.5);
    EXPECT_EQ(Tr(o).LocalPosition().y, 0);
    t.Seconds(1.5);
    EXPECT_EQ(Tr(o).LocalPosition().y, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"at top"}));
    t.Seconds(0.9);
    // The tweens set no ease and get out-quad: at 0.9 of the way down the curve is 1 - 0.1 x 0.1 =
    // 0.99.
    EXPECT_NEAR(Tr(o).LocalPosition().y, 10 - 5 * 0.99f, 1e-3f);
    EXPECT_EQ(calls.size(), 1u);
    t.Seconds(0.6);  // second cycle: back at the start during its interval
    EXPECT_EQ(calls, (std::vector<std::string>{"at top", "end"}));
    EXPECT_EQ(Tr(o).LocalPosition().y, 0);
    t.Seconds(1.5);
    EXPECT_EQ(Tr(o).LocalPosition().y, 10);
    // The callbacks run again in each cycle, so reaching the top for the second time adds a third
    // call.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TweenTest, JoinedTweensRunTogetherAndTheSequenceCompletesAfterTheLongest) {
    GameObject& o = Object();
    bool done = false;
    Sequence(t.world)
        .Append(Tweens::MoveLocal(Tr(o), {1, 0, 0}, 0.5f))
        .Join(Tweens::Scale(Tr(o), {2, 2, 2}, 1.0f))
        .OnComplete([&] { done = true; });
    // The move ends at 0.5 s but the sequence goes on until the joined scale ends at 1 s. Joined
    // pieces share a start, so their lengths do not add up.
    t.Seconds(0.6);
    EXPECT_EQ(Tr(o).LocalPosition().x, 1);
    EXPECT_FALSE(done);
    t.Seconds(0.45);
    EXPECT_TRUE(done);
    EXPECT_EQ(Tr(o).LocalScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, YoyoSequenceWalksItsPiecesBackInReverseOrder) {
    GameObject& o = Object();
    std::vector<std::string> calls;
    // The second move names x = 10 again because its target is a full position. It reads its start
    // when its turn comes, at x = 10, and so changes only y.
    Sequence(t.world)
        .Append(Tweens::MoveLocal(Tr(o), {10, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .AppendCallback([&] { calls.push_back("turn"); })
        .Append(Tweens::MoveLocal(Tr(o), {10, 10, 0}, 1.0f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    t.Seconds(1.5);
    EXPECT_NEAR(Tr(o).LocalPosition().x, 10, kTol);
    EXPECT_NEAR(Tr(o).LocalPosition().y, 5, 1e-3f);
    // One way lasts 2 s, so 3.5 s is 1.5 s into the way back and reads the timeline at 0.5 s. By
    // then the second move has to be undone completely, which is why y is compared exactly with 0.
    t.Seconds(2.0);  // 3.5 s: on the way back, half way through the first move
    EXPECT_NEAR(Tr(o).LocalPosition().x, 5, 1e-3f);
    EXPECT_EQ(Tr(o).LocalPosition().y, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"turn", "turn"})) << "passed going out and coming back";
    t.Seconds(0.6);
    EXPECT_EQ(Tr(o).LocalPosition(), (Vector3{0, 0, 0}));
}

TEST_F(TweenTest, MisuseOfSequencesIsRefused) {
    GameObject& o = Object();
    Tween endless = Tweens::MoveLocal(Tr(o), {1, 0, 0}, 1).SetLoops(-1);
    Sequence seq(t.world);
    // What follows an endless piece could never be reached, so it is refused when it is added.
    EXPECT_THROW(seq.Append(endless), std::logic_error);
    Tween inside = Tweens::Scale(Tr(o), {2, 2, 2}, 1);
    seq.Append(inside);
    // Once appended, a tween's timing belongs to the sequence. A later delay would shift a piece
    // whose place is already set, and a second sequence would drive the same tween twice.
    EXPECT_THROW(inside.SetDelay(1), std::logic_error);
    EXPECT_THROW(Sequence(t.world).Append(inside), std::logic_error);
    // One frame is enough to turn the sequence from being built to playing.
    t.Frames(1);
    EXPECT_THROW(seq.AppendInterval(1), std::logic_error) << "a playing sequence is fixed";
}

// ---------------------------------------------------------------- properties

TEST_F(TweenTest, RotationTakesTheShortestWayPerAxis) {
    GameObject& o = Object();
    Tr(o).SetLocalEulerAngles({0, 0, 350});
    Tweens::RotateLocal(Tr(o), {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    t.Seconds(0.5);
    // From 350 the short way to 10 is 20 degrees up through 360, whereas the plain difference
    // would turn back through 180. On the way the angle is not wrapped, so the middle reads 360
    // and not 0.
    EXPECT_NEAR(Tr(o).LocalEulerAngles().z, 360, 1e-2f);
    t.Seconds(0.6);
    // At the end the target is stored as it was given, 10 and not 370.
    EXPECT_EQ(Tr(o).LocalEulerAngles().z, 10);
}

TEST_F(TweenTest, WorldMovesAndRotationsAccountForTheParent) {
    GameObject& parent = Object("parent");
    Tr(parent).SetLocalPosition({100, 0, 0});
    Tr(parent).SetLocalEulerAngles({0, 0, 30});
    GameObject& child = t.world.CreateObject("child", &parent);
    // The target is in world space. With the parent at x = 100 and turned by 30 degrees, the child
    // ends at a local position of about (25, 43.3), and its local angle is 90 - 30 = 60.
    Tweens::Move(Tr(child), {100, 50, 0}, 0.2f);
    Tweens::Rotate(Tr(child), {0, 0, 90}, 0.2f);
    t.Seconds(0.25);
    EXPECT_NEAR(Tr(child).Position().x, 100, 1e-3f);
    EXPECT_NEAR(Tr(child).Position().y, 50, 1e-3f);
    EXPECT_NEAR(Tr(child).LocalEulerAngles().z, 60, 1e-3f);
}

TEST_F(TweenTest, AnchoredMovesNeedARectangle) {
    GameObject& plain = Object("plain");
    // The refusal comes from the call itself and not from a later frame, so the caller that made
    // the mistake sees the exception.
    EXPECT_THROW(Tweens::MoveAnchored(Tr(plain), {1, 2}, 1), std::invalid_argument);
    GameObject& ui = Object("ui");
    Tr(ui).EnsureRect().anchoredPosition = {10, 10};
    // An anchored target has only x and y. The depth of 7 is set to show that the move leaves z
    // alone.
    Tr(ui).SetLocalPosition({0, 0, 7});
    Tweens::MoveAnchored(Tr(ui), {30, -10}, 0.1f);
    t.Seconds(0.15);
    EXPECT_EQ(Tr(ui).AnchoredPosition(), (Vector2{30, -10}));
    EXPECT_EQ(Tr(ui).LocalPosition().z, 7);
}

TEST_F(TweenTest, FadesChangeOnlyAlpha) {
    GameObject& o = Object();
    auto& sprite = o.AddComponent<SpriteRenderer>();
    auto& image = o.AddComponent<Image>();
    auto& group = o.AddComponent<CanvasGroup>();
    // Three different colour parts are used so that a swapped or overwritten channel shows up. The
    // sprite fades out from 1 and the image fades in from 0.
    sprite.color = {0.2f, 0.4f, 0.6f, 1};
    image.color = {0.9f, 0.1f, 0.3f, 0};
    Tweens::Fade(sprite, 0, 0.5f);
    Tweens::Fade(image, 1, 0.5f);
    Tweens::Fade(group, 0.25f, 0.5f);
    t.Seconds(0.55);
    EXPECT_EQ(sprite.color, (Color{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_EQ(image.color, (Color{0.9f, 0.1f, 0.3f, 1}));
    EXPECT_EQ(group.alpha, 0.25f);
}

TEST_F(TweenTest, SameClockStepsGiveTheSameValues) {
    // Each run builds its own world, so nothing carries over between the two.
    auto run = [](std::vector<float>& out) {
        TestWorld w;
        GameObject& o = w.world.CreateObject("o");
        Sequence(w.world).SetDelay(0.1f).Append(Tweens::MoveLocal(o.transform(), {3, 1, 0}, 0.7f).SetEase(Ease::OutBounce)).SetLoops(3, LoopType::Yoyo);
        // The steps are uneven on purpose. 50 of 0.02 s and 100 of 0.013 s make 2.3 s, which
        // covers the 0.1 s delay and three cycles of 0.7 s including the end.
        for (int i = 0; i < 150; ++i) {
            w.world.Tick(i % 3 == 0 ? 0.02 : 0.013);
            out.push_back(o.transform().LocalPosition().x);
        }
    };
    std::vector<float> a, b;
    run(a);
    run(b);
    // Floats are compared bit for bit in effect: even the smallest rounding difference fails.
    EXPECT_EQ(a, b);
}

// ---------------------------------------------------------------- easing

TEST(EaseCurves, EveryCurveRunsFromZeroToOneAndUnknownNumbersEaseOutQuad) {
    // The flash curves lie above this range and are left out because they need not end at 1. Time
    // and duration are both 2 at the end, which shows that the curve works on their ratio.
    for (int n = 0; n <= 31; ++n) {
        const auto ease = static_cast<Ease>(n);
        EXPECT_NEAR(EvaluateEase(ease, 0, 2), 0, 1e-5f) << n;
        EXPECT_NEAR(EvaluateEase(ease, 2, 2), 1, 1e-5f) << n;
    }
    // The numbers are pinned because curves are also chosen by casting an integer. Reordering the
    // enumerators would still compile and quietly pick other curves.
    EXPECT_EQ(static_cast<int>(Ease::OutQuad), 6);
    EXPECT_EQ(static_cast<int>(Ease::InOutFlash), 35);
    EXPECT_EQ(static_cast<int>(LoopType::Incremental), 2);
    // Out-quad at half time is 0.75. Zero, a negative number and numbers past the last curve all
    // fall back to it.
    for (int n : {0, 36, -3, 999}) EXPECT_FLOAT_EQ(EvaluateEase(static_cast<Ease>(n), 0.5f, 1), 0.75f) << n;
}

TEST(EaseCurves, StoredShapes) {
    struct Case {
        Ease ease;
        float x;
        float value;
    };
    const float s = kEaseOvershoot;
    // Samples are taken where a closed value exists. In-back dips below zero, about -0.088 at half
    // time. In-bounce is the out curve turned round: 1 - 0.765625 = 0.234375. Out-sine at a third
    // is the sine of 30 degrees.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InBack, 0.5f, 0.25f * ((s + 1) * 0.5f - s)},
        // The standard bounce: a first drop, then bounces of 3/4, 15/16 and 63/64 high.
        {Ease::OutBounce, 0.25f, 0.47265625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::OutBounce, 0.95f, 0.98453125f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        // Elastic: the out curve crosses 1 again one period (0.3 of the duration) after its
        // shift; the shift of amplitude 1.70158 is 0.3 / 2pi x asin(1 / 1.70158).
        {Ease::OutElastic, 0.3f / 6.2831853f * std::asin(1 / s) + 0.3f, 1},
        {Ease::OutSine, 1.0f / 3, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.x, 1), c.value, 1e-4f) << static_cast<int>(c.ease);
}

TEST(EaseCurves, FlashesAreTriangleWavesOfShapedSteps) {
    // 1.70158 steps of 1/1.70158 each: up in the first, down in the second, which is cut off
    // 0.29842 (2 - 1.70158) above the start. Each step is eased as the quad of the same name,
    // so a quarter into the rising step reads quad(0.25) and a quarter into the falling one
    // quad(0.75). Values worked out by hand from that shape.
    const float step = 1 / kEaseOvershoot;
    struct Case {
        Ease ease;
        float atQuarter, atTop, quarterDown, atEnd;
    };
    // The end column is each quad at 0.29842: itself, its square 0.089055, 1 - 0.70158 squared =
    // 0.507785, and twice the square for in-out. A flash therefore does not finish on the target
    // value.
    const Case cases[] = {
        {Ease::Flash, 0.25f, 1, 0.75f, 0.29842f},
        {Ease::InFlash, 0.0625f, 1, 0.5625f, 0.089055f},
        {Ease::OutFlash, 0.4375f, 1, 0.9375f, 0.507785f},
        {Ease::InOutFlash, 0.125f, 1, 0.875f, 0.178112f},
    };
    for (const Case& c : cases) {
        // Names the curve in the message of whichever of the five checks fails.
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, 0, 1), 0, 1e-5f);
        EXPECT_NEAR(EvaluateEase(c.ease, step / 4, 1), c.atQuarter, 1e-4f);
        EXPECT_NEAR(EvaluateEase(c.ease, step, 1), c.atTop, 1e-4f);
        EXPECT_NEAR(EvaluateEase(c.ease, step * 1.25f, 1), c.quarterDown, 1e-4f);
        EXPECT_NEAR(EvaluateEase(c.ease, 1, 1), c.atEnd, 1e-4f);
    }
}

}  // namespace
