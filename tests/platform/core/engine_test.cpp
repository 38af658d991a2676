// The engine core: life points, deferred destruction and handles, scenes, the scheduler, tasks
// and streams, all on the fake clock.
#include <gtest/gtest.h>

#include "platform/content/field_codec.h"
#include "platform/core/log.h"
#include "platform/core/stream.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TestWorld;

namespace {

// Recorders built from content can't be handed a list, so they reach it through this pointer. It
// is null outside a running test.
std::vector<std::string>* g_events = nullptr;

// Writes every life point it goes through to the shared event list.
class Recorder : public Component {
public:
    // Prefix of each noted event. AddComponent runs creation and enabling before it returns, so a
    // label set by the caller afterwards shows only from later events on; those first two are
    // noted under "r".
    std::string label = "r";

protected:
    void Note(const std::string& what) {
        if (g_events) g_events->push_back(label + ":" + what);
    }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        // Only the per-frame event can be silenced; the other life points are noted whatever the
        // flag says.
        if (logUpdates) Note("update");
    }
    void OnPause(bool paused) override { Note(paused ? "paused" : "resumed"); }
    void OnQuit() override { Note("quit"); }
    void OnDestroyed() override { Note("destroyed"); }

public:
    bool logUpdates = true;
};

void RegisterRecorder() {
    // The first name is what content writes under "type", and the two fields are the keys it may
    // set beside it. SetUp runs this before each test, so registering the same type again has to
    // work.
    ComponentBuilder<Recorder>("Recorder", "Tests.Recorder").Field("label", &Recorder::label).Field("logUpdates", &Recorder::logUpdates).Register();
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder();
        g_events = &events;
    }
    // Runs before the fixture's members are destroyed, so whatever a recorder notes while the
    // world is torn down is dropped.
    void TearDown() override { g_events = nullptr; }
    // Hands over the events so far and leaves the list empty, so each expectation covers only what
    // happened since the previous Take.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    TestWorld t;
};

using Strings = std::vector<std::string>;

TEST_F(EngineTest, SceneLoadCreatesEverythingBeforeAnyStartThenUpdates) {
    t.WriteContent("Scenes/A.json", R"({"objects": [
        {"name": "Root", "components": [{"type": "Recorder", "label": "a"}],
         "children": [{"name": "Child", "components": [{"type": "Recorder", "label": "b"}]},
                      {"name": "Off", "active": false, "components": [{"type": "Recorder", "label": "off"}]}]}]})");
    auto loaded = t.world.LoadScene("Scenes/A");
    EXPECT_TRUE(Take().empty()) << "a scene load waits for the end of the frame";
    t.Frames(1);
    // The load is carried out at the end of this frame, after the starts and updates, so no start
    // appears yet. All creations come before the first enabling, parent before child, and the
    // inactive object yields nothing.
    EXPECT_EQ(Take(), (Strings{"a:created", "b:created", "a:enabled", "b:enabled"}));
    ASSERT_TRUE(loaded.IsDone());
    EXPECT_TRUE(loaded.Value());
    t.Frames(1);
    // Every pending start runs before the first update of the frame, so an update can rely on the
    // other components having started.
    EXPECT_EQ(Take(), (Strings{"a:start", "b:start", "a:update", "b:update"}));

    GameObject* off = t.world.FindByName("Root")->Find("Off");
    ASSERT_NE(off, nullptr);
    off->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"off:created", "off:enabled"})) << "activation runs what was pending";
    t.Frames(1);
    // The newly activated object starts ahead of the updates of objects that have long been
    // running, then takes its turn last among the updates.
    EXPECT_EQ(Take(), (Strings{"off:start", "a:update", "b:update", "off:update"}));
}

TEST_F(EngineTest, InstantiatedTemplateRunsCreationAtOnceAndStartsNextFrame) {
    t.WriteContent("Prefabs/P.json", R"({"name": "P", "components": [{"type": "Recorder", "label": "p", "logUpdates": false}],
        "children": [{"name": "Q", "components": [{"type": "Recorder", "label": "q", "logUpdates": false}]}]})");
    GameObject& a = t.world.Instantiate(std::string("Prefabs/P"));
    // Unlike a scene load, this needs no frame: both objects have been created and enabled by the
    // time Instantiate returns.
    EXPECT_EQ(Take(), (Strings{"p:created", "q:created", "p:enabled", "q:enabled"}));
    GameObject& parent = t.world.CreateObject("Holder");
    GameObject& b = t.world.Instantiate(std::string("Prefabs/P"), &parent);
    Take();
    EXPECT_EQ(b.Parent(), &parent);
    EXPECT_NE(a.InstanceId(), b.InstanceId());
    EXPECT_NE(a.Find("Q")->InstanceId(), b.Find("Q")->InstanceId());
    t.Frames(1);
    // The starts of both copies waited for this frame and run in the order the copies were made,
    // each parent before its child.
    EXPECT_EQ(Take(), (Strings{"p:start", "q:start", "p:start", "q:start"}));
}

TEST_F(EngineTest, DestructionIsDeferredAndHandlesReadAbsentAfterwards) {
    GameObject& parent = t.world.CreateObject("Parent");
    GameObject& child = t.world.CreateObject("Child", &parent);
    auto& rc = child.AddComponent<Recorder>();
    rc.label = "c";
    rc.logUpdates = false;
    Ref<GameObject> parentRef(&parent), childRef(&child);
    Ref<Recorder> compRef(&rc);
    // Lets the recorder start, so that the following Take clears its creation, enabling and start
    // and only the destruction is left to compare.
    t.Frames(1);
    Take();

    t.world.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_EQ(t.world.FindByName("Parent"), nullptr) << "searches skip objects being destroyed";
    t.Frames(1);
    EXPECT_EQ(Take(), (Strings{"c:disabled", "c:destroyed"})) << "children go with their parent";
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    // A handle to a destroyed component throws when it is dereferenced instead of reaching into
    // memory that is gone.
    EXPECT_THROW(compRef->label, MissingReferenceError);
}

TEST_F(EngineTest, DestroyingAComponentLeavesItsObject) {
    GameObject& o = t.world.CreateObject("O");
    auto& r = o.AddComponent<Recorder>();
    r.logUpdates = false;
    t.world.Destroy(r);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr) << "a component being destroyed is not found";
    t.Frames(1);
    // Destroyed before its first frame, the component is never started, yet it still gets the
    // disabled and destroyed pair that matches its creation and enabling.
    EXPECT_EQ(Take(), (Strings{"r:created", "r:enabled", "r:disabled", "r:destroyed"}));
    EXPECT_EQ(o.Components().size(), 0u);
}

// An object built from content holds its authored components in its own memory: one of them may
// end alone and the others go on, a component added later lives on its own, and a type aligned
// beyond what the heap gives keeps its alignment.
TEST_F(EngineTest, ComponentsBuiltWithTheirObjectEndAloneOrWithIt) {
    // 64 bytes is more than a plain heap allocation usually guarantees, so the check on the
    // address below fails if the object's block ignores the alignment of a component type.
    struct alignas(64) Wide : Component {
        int n = 0;
    };
    ComponentBuilder<Wide>("Wide", "Tests.Wide").Field("n", &Wide::n).Register();
    t.WriteContent("Prefabs/W.json", R"({"name": "W", "components": [{"type": "Recorder", "label": "a", "logUpdates": false},
        {"type": "Wide", "n": 7}, {"type": "Recorder", "label": "b"}]})");
    GameObject& o = t.world.Instantiate(std::string("Prefabs/W"));
    const Wide* wide = o.GetComponent<Wide>();
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->n, 7);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % alignof(Wide), 0u);
    auto& added = o.AddComponent<Recorder>();
    added.label = "added";
    added.logUpdates = false;
    t.Frames(1);
    Take();

    Recorder* a = o.GetComponent<Recorder>();
    ASSERT_EQ(a->label, "a");
    Ref<Recorder> aRef(a);
    t.world.Destroy(*a);
    t.Frames(1);
    // Destruction waits for the end of the frame, so b's update comes first. Only b logs updates,
    // which makes that order visible.
    EXPECT_EQ(Take(), (Strings{"b:update", "a:disabled", "a:destroyed"}));
    EXPECT_FALSE(aRef);
    // Three components from the content plus the added one make four; without a, three are left.
    EXPECT_EQ(o.Components().size(), 3u);
    // With a gone, the search returns the next recorder in component order, which is b and not the
    // one added later.
    EXPECT_EQ(o.GetComponent<Recorder>()->label, "b");

    t.world.Destroy(o);
    t.Frames(1);
    // Each component is disabled and destroyed before the next one is touched, and the separately
    // added one ends together with those built from content.
    EXPECT_EQ(Take(), (Strings{"b:update", "b:disabled", "b:destroyed", "added:disabled", "added:destroyed"}));
}

TEST_F(EngineTest, PersistentRootSurvivesTwoSceneLoads) {
    t.WriteContent("S1.json", R"({"objects": [{"name": "One"}]})");
    t.WriteContent("S2.json", R"({"objects": [{"name": "Two", "tag": "Player"}]})");
    GameObject& service = t.world.CreateObject("Service");
    auto& r = service.AddComponent<Recorder>();
    r.label = "svc";
    r.logUpdates = false;
    GameObject& sub = t.world.CreateObject("Sub", &service);
    t.world.DontDestroyOnLoad(sub);  // moves its root
    Ref<GameObject> ref(&service);
    t.world.LoadScene("S1");
    t.Frames(1);
    t.world.LoadScene("S2");
    t.Frames(1);
    EXPECT_TRUE(ref);
    EXPECT_EQ(t.world.FindByName("One"), nullptr);
    EXPECT_NE(t.world.FindWithTag("Player"), nullptr);
    // The very same component is found after both loads, so the service was kept in place and not
    // rebuilt.
    EXPECT_EQ(t.world.FindFirstComponent<Recorder>(), &r);
    for (const auto& e : Take()) EXPECT_NE(e, "svc:destroyed");
}

TEST_F(EngineTest, FailedSceneLoadKeepsTheCurrentScene) {
    LogCapture log;
    t.world.CreateObject("Stays");
    auto f = t.world.LoadScene("Missing");
    t.Frames(1);
    ASSERT_TRUE(f.IsDone());
    // A failed load still completes its future; the failure is told by the value false, so a
    // caller waiting on it is not left hanging.
    EXPECT_FALSE(f.Value());
    EXPECT_NE(t.world.FindByName("Stays"), nullptr);
    EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
}

// Two loads on consecutive frames: the first scene is replaced before it ever ran a frame, and its
// objects must not start then (a start that writes saved data would write over the next scene's);
// a persistent object waiting for its start is not held back, and a replacement that fails lets
// the scene start after all.
TEST_F(EngineTest, ASceneReplacedBeforeItsFirstFrameNeverStarts) {
    t.WriteContent("A.json", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a", "logUpdates": false}]}]})");
    t.WriteContent("B.json", R"({"objects": [{"name": "B", "components": [{"type": "Recorder", "label": "b", "logUpdates": false}]}]})");
    struct Case {
        const char* next;
        // Events of the frame in which the second load is carried out, then those of the frame
        // after it. With "B", a is disabled and destroyed without a start; with "Missing", a is
        // held back for one frame and starts in the next.
        Strings frameOfTheSecondLoad;
        Strings frameAfter;
    };
    LogCapture quiet;
    for (const Case& c : {Case{"B", {"p:start", "a:disabled", "a:destroyed", "b:created", "b:enabled"}, {"b:start"}},
                          Case{"Missing", {"p:start"}, {"a:start"}}}) {
        SCOPED_TRACE(c.next);
        // In the second round this also replaces the B left over from the first; its closing
        // events are cleared by the Take before the second load.
        t.world.LoadScene("A");
        t.Frames(1);
        GameObject& service = t.world.CreateObject("Service");
        t.world.DontDestroyOnLoad(service);
        auto& r = service.AddComponent<Recorder>();
        r.label = "p";
        r.logUpdates = false;
        Take();
        // Asked for after A's objects were created but before the frame in which they would start.
        t.world.LoadScene(c.next);
        t.Frames(1);
        EXPECT_EQ(Take(), c.frameOfTheSecondLoad);
        t.Frames(1);
        EXPECT_EQ(Take(), c.frameAfter);
        // A persistent object outlives the scene loads, so it has to be removed by hand or the
        // next round would have two of them.
        t.world.Destroy(service);
        t.Frames(1);
        Take();
    }
}

// The per-frame walk leaves out the components of a type without a step of its own, made before or
// after that was found; a type that inherits its step keeps it.
TEST_F(EngineTest, OnlyTypesWithoutAPerFrameStepAreLeftOutOfTheWalk) {
    struct Quiet : Component {};
    struct Counter : Component {
        int updates = 0;
        void OnUpdate() override { ++updates; }
    };
    // Declares no OnUpdate itself, so a check that looked only at the type's own members would
    // wrongly leave it out.
    struct Inherits : Counter {};
    GameObject& early = t.world.CreateObject("Early");
    early.AddComponent<Quiet>();
    Counter& counter = early.AddComponent<Counter>();
    Inherits& inherits = early.AddComponent<Inherits>();
    t.Frames(3);
    GameObject& late = t.world.CreateObject("Late");
    // By now frames have run with a Quiet present, so this one is added after its type was seen to
    // have no step.
    late.AddComponent<Quiet>();
    Inherits& lateInherits = late.AddComponent<Inherits>();
    t.Frames(3);
    // Three frames before and three after the late object was made give 6; the late component saw
    // only the last three. The first frame already counts, as start and update share it.
    EXPECT_EQ(counter.updates, 6);
    EXPECT_EQ(inherits.updates, 6);
    EXPECT_EQ(lateInherits.updates, 3);
}

TEST_F(EngineTest, PauseResumeAndQuitReachActiveComponents) {
    GameObject& o = t.world.CreateObject("O");
    o.AddComponent<Recorder>().logUpdates = false;
    GameObject& off = t.world.CreateObject("Off");
    off.AddComponent<Recorder>().label = "off";
    off.SetActive(false);
    Take();
    t.world.SetPaused(true);
    t.world.SetPaused(false);
    t.world.Quit();
    // No frame is run in this test: pause, resume and quit are delivered inside the calls
    // themselves, and the inactive object gets none of them.
    EXPECT_EQ(Take(), (Strings{"r:paused", "r:resumed", "r:quit"}));
}

TEST_F(EngineTest, TimersRunOnTheFrameClockAndEndWithTheirOwner) {
    GameObject& o = t.world.CreateObject("O");
    auto& owner = o.AddComponent<Recorder>();
    std::vector<std::string> ran;
    // The life token ties the work to the component: once the component is destroyed, the
    // scheduler drops the entry instead of calling it.
    t.world.scheduler().After(0.5, [&] { ran.push_back("half"); }, owner.Life());
    t.world.scheduler().After(1.0, [&] { ran.push_back("owned"); }, owner.Life());
    t.world.scheduler().After(1.0, [&] { ran.push_back("free"); });
    const TimerId cancelled = t.world.scheduler().After(0.2, [&] { ran.push_back("cancelled"); });
    t.world.scheduler().NextFrame([&] { ran.push_back("next"); });
    EXPECT_TRUE(t.world.scheduler().Cancel(cancelled));
    t.Frames(1);
    EXPECT_EQ(ran, (Strings{"next"}));
    t.Seconds(0.5);
    EXPECT_EQ(ran, (Strings{"next", "half"}));
    // The "owned" and "free" timers have the same delay, so the owner's end is the only reason
    // that just one of them runs.
    t.world.Destroy(o);
    t.Seconds(1.0);
    EXPECT_EQ(ran, (Strings{"next", "half", "free"}));
}

Task<int> Twice(int v) {
    co_await Delay(0.1);
    co_return v * 2;
}

// The log is held by reference and must outlive the task. The future is taken by value, and
// completing the caller's copy still resumes the wait here.
Task<void> Sequence(std::vector<std::string>& log, Future<std::string> external) {
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("next frame");
    // Waiting on another task suspends this one until the child returns: 21 comes back as 42 after
    // the child's delay of 0.1 seconds.
    const int r = co_await Twice(21);
    log.push_back("child " + std::to_string(r));
    const std::string s = co_await external;
    log.push_back("external " + s);
}

TEST_F(EngineTest, TasksResumeInFrameStepsAndCancelWithTheirOwner) {
    GameObject& o = t.world.CreateObject("O");
    auto& owner = o.AddComponent<Recorder>();
    owner.logUpdates = false;
    std::vector<std::string> log;
    Future<std::string> external;
    t.world.StartTask(Sequence(log, external), &owner);
    EXPECT_EQ(log, (Strings{"begin"})) << "a root runs at once up to its first wait";
    t.Frames(1);
    EXPECT_EQ(log.back(), "next frame");
    t.Seconds(0.2);
    EXPECT_EQ(log.back(), "child 42");
    // A completion from another thread arrives through Post and resumes in the same frame.
    std::thread([&] { t.world.Post([&] { external.Complete("done"); }); }).join();
    // The thread has been joined, so the completion is already queued when this frame begins.
    t.Frames(1);
    EXPECT_EQ(log.back(), "external done");
    EXPECT_EQ(t.world.RunningTaskCount(), 0u);

    std::vector<std::string> log2;
    Future<std::string> never;
    t.world.StartTask(Sequence(log2, never), &owner);
    t.Seconds(0.3);
    EXPECT_EQ(log2.back(), "child 42");
    t.world.Destroy(o);
    t.Frames(1);
    EXPECT_EQ(t.world.RunningTaskCount(), 0u) << "the owner's destruction cancels the task";
    // Completes the very future the cancelled task was waiting on; the log must stay as it was,
    // since nothing may resume a task whose owner is gone.
    never.Complete("late");
    t.Frames(2);
    EXPECT_EQ(log2.back(), "child 42");
}

TEST_F(EngineTest, TaskErrorsAreLogged) {
    LogCapture log;
    // The lambda captures nothing, which matters: the closure is a temporary that is gone before
    // the task resumes, and captures would be gone with it.
    t.world.StartTask([]() -> Task<void> {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }());
    t.Frames(1);
    EXPECT_TRUE(log.Contains("Unhandled error in a task: boom"));
}

// Fails at chosen life points, to show that one faulty component does not stop the frame loop.
class Faulty : public Component {
public:
    bool failStart = false, failUpdate = false;
    int updates = 0;

protected:
    void OnStart() override {
        if (failStart) throw std::runtime_error("no start");
    }
    void OnUpdate() override {
        // Counted before the throw, so the number shows how often the step was called, even when
        // each call failed.
        ++updates;
        if (failUpdate) throw std::logic_error("no update");
    }
};

TEST_F(EngineTest, FaultsInLifePointsAndTimersAreLoggedAndTheLoopGoesOn) {
    LogCapture log;
    GameObject& a = t.world.CreateObject("A");
    auto& bad = a.AddComponent<Faulty>();
    // Starts wait for the next frame, so flags set right after AddComponent are still in time.
    bad.failStart = true;
    bad.failUpdate = true;
    GameObject& b = t.world.CreateObject("B");
    auto& good = b.AddComponent<Faulty>();
    bool later = false;
    t.world.scheduler().NextFrame([] { throw std::runtime_error("timer fault"); });
    t.world.scheduler().NextFrame([&] { later = true; });
    t.Frames(2);
    EXPECT_EQ(good.updates, 2);
    // Neither the failed start nor the first failed update takes the component out of the loop: it
    // is called in both frames and logs an error each time.
    EXPECT_EQ(bad.updates, 2);
    EXPECT_TRUE(later) << "work after a faulty item still runs";
    EXPECT_TRUE(log.Contains("Error in OnStart of A: no start"));
    EXPECT_EQ(log.Count("Error in OnUpdate of A: no update"), 2);
    EXPECT_TRUE(log.Contains("Error in scheduled work: timer fault"));
}

TEST_F(EngineTest, StreamsPublishInOrderAndSubscriptionsEndWithTheirObject) {
    Subject<int> subject;
    std::vector<std::string> got;
    GameObject& o = t.world.CreateObject("O");
    subject.OnNext(0);  // nobody yet: no memory of past values
    auto first = subject.Subscribe([&](int v) { got.push_back("a" + std::to_string(v)); });
    subject.Subscribe([&](int v) { got.push_back("b" + std::to_string(v)); }).AddTo(o);
    Subscription third;
    third = subject.Subscribe([&](int v) {
        got.push_back("c" + std::to_string(v));
        // This runs on every value, so disposing a subscription that has already ended must be
        // harmless.
        first.Dispose();  // disposed during a publish: not called again
    });
    subject.OnNext(1);
    subject.OnNext(2);
    // The first callback had already received 1 when the third disposed it, so a1 is present and
    // a2 is not.
    EXPECT_EQ(got, (Strings{"a1", "b1", "c1", "b2", "c2"}));
    t.world.Destroy(o);
    t.Frames(1);
    got.clear();
    subject.OnNext(3);
    EXPECT_EQ(got, (Strings{"c3"}));
    EXPECT_EQ(subject.SubscriberCount(), 1u);
}

TEST_F(EngineTest, ComponentsAreFoundByTypeUpAndDownTheHierarchy) {
    GameObject& root = t.world.CreateObject("Root");
    GameObject& mid = t.world.CreateObject("Mid", &root);
    GameObject& leaf = t.world.CreateObject("Leaf", &mid);
    auto& top = root.AddComponent<Recorder>();
    auto& deep = leaf.AddComponent<Recorder>();
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &deep);
    // The upward search begins at the object itself and climbs only when nothing is found there:
    // leaf finds its own recorder, mid has none and gets the root's.
    EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &top);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), &deep);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 2u);
    leaf.SetActive(false);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), nullptr);
    // Inactive objects are skipped unless the argument asks for them, while Find and Path below
    // still work with the inactive leaf.
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(true), &deep);
    EXPECT_EQ(root.Find("Mid/Leaf"), &leaf);
    EXPECT_EQ(leaf.Path(), "Root/Mid/Leaf");
}

TEST_F(EngineTest, WorldTransformFollowsTheHierarchy) {
    GameObject& parent = t.world.CreateObject("P");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = t.world.CreateObject("C", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1,0,0) is scaled to (2,0,0), turned by 90 degrees
    // about z to (0,2,0) and moved to (10,2,0).
    const Vector3 p = child.transform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    // The way back: (10,4,0) less the parent's position is (0,4,0), turned back it is (4,0,0), and
    // divided by the scale of 2 it gives the local position (2,0,0).
    child.transform().SetPosition({10, 4, 0});
    EXPECT_NEAR(child.transform().LocalPosition().x, 2, 1e-4);
    EXPECT_NEAR(child.transform().LocalPosition().y, 0, 1e-4);
    EXPECT_EQ(child.transform().LossyScale(), (Vector3{2, 2, 1}));
}

}  // namespace
