// The rules of a frame: what game code may not do while a frame runs, the one guarded path of the
// life points, and the one ending sequence however an object ends.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/stream.h"
#include "platform/core/world.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TestWorld;

namespace {

using Strings = std::vector<std::string>;

// Counts its updates; runs `onUpdate` once, on its first update.
struct Actor : Component {
    // Set after AddComponent returns, so the first update, which comes with the next frame, is the
    // earliest it can run.
    std::function<void(Actor&)> onUpdate;
    int updates = 0;
    void OnUpdate() override {
        ++updates;
        // The function is taken out of the member before it is called. A call that throws is
        // therefore not repeated in the next frame, and the local copy stays alive while it runs.
        if (auto act = std::exchange(onUpdate, nullptr)) act(*this);
    }
};

// One call that a running frame refuses: `what` names the case in test output, and `error` is the
// text expected after the "Error in OnUpdate of First: " prefix.
struct Refusal {
    const char* what;
    const char* error;
    std::function<void(World&, const ScenePrototype&)> call;
};
// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Refusal& r) { return out << r.what; }

class RefusedDuringAFrame : public ::testing::TestWithParam<Refusal> {};

// Replacing the scene from an OnUpdate freed the components the walk had still to visit.
TEST_P(RefusedDuringAFrame, IsAnErrorLineAndTheFrameGoesOnWithTheSceneInPlace) {
    LogCapture log;
    TestWorld t;
    const ScenePrototype empty{"Empty", {}};
    std::vector<Actor*> actors;
    for (const char* name : {"First", "Second", "Third"}) actors.push_back(&t.world.CreateObject(name).AddComponent<Actor>());
    // The call is made by the first of three actors, while Second and Third still wait for their
    // turn in the same walk.
    actors[0]->onUpdate = [&](Actor& self) { GetParam().call(self.world(), empty); };
    t.Frames(2);
    // Two frames give two updates each. First counts its update before it makes the refused call,
    // so the error costs it nothing, and a nested Tick that went through would push the counts to
    // 3.
    for (Actor* a : actors) EXPECT_EQ(a->updates, 2) << "every component of the scene still runs";
    EXPECT_NE(t.world.FindByName("Third"), nullptr);
    EXPECT_TRUE(log.Contains(std::string("Error in OnUpdate of First: ") + GetParam().error))
        << (log.Texts().empty() ? "" : log.Texts().back());
    // Outside a frame the same calls act at once.
    t.world.LoadSceneNow(empty);
    // The pointers in `actors` belong to the replaced scene, so from here on only lookups by name
    // are used.
    EXPECT_EQ(t.world.FindByName("Third"), nullptr);
}

// The messages are written out in full, so rewording a refusal in the world fails here too.
// TearDown and Tick have no use for the prototype they are handed.
INSTANTIATE_TEST_SUITE_P(
    Calls, RefusedDuringAFrame,
    ::testing::Values(Refusal{"LoadSceneNow",
                              "LoadSceneNow is refused while a frame runs: LoadScene replaces the scene at the end of the frame",
                              [](World& w, const ScenePrototype& s) { w.LoadSceneNow(s); }},
                      Refusal{"TearDown", "TearDown is refused while a frame runs: a run ends between frames",
                              [](World& w, const ScenePrototype&) { w.TearDown(); }},
                      Refusal{"Tick", "Tick is refused while a frame runs: frames do not nest",
                              [](World& w, const ScenePrototype&) { w.Tick(0.1); }}));

TEST(FrameRules, TheRefusalHoldsInEveryStepAndIsAFrameRuleError) {
    TestWorld t;
    const ScenePrototype empty{"Empty", {}};
    std::vector<std::string> caught;
    // Catches the refusal itself, so none reaches the world's own error handling. Only a
    // FrameRuleError adds an entry: a call that went through would show as a missing name in
    // `caught`.
    auto attempt = [&](const char* where) {
        try {
            t.world.LoadSceneNow(empty);
        } catch (const FrameRuleError&) {
            caught.push_back(where);
        }
    };
    t.world.Post([&] { attempt("posted work"); });
    t.world.scheduler().NextFrame([&] { attempt("timer"); });
    t.world.AddFrameStep(FrameStep::Tweens, [&] { attempt("tween step"); });
    struct Ender : Component {
        std::function<void()> onDestroyed;
        void OnDestroyed() override { onDestroyed(); }
    };
    GameObject& doomed = t.world.CreateObject("Doomed");
    // The callback refers to `attempt` and `caught`, which are destroyed before `t`. The object
    // must therefore end within the frames below and not be left to the end of the run.
    doomed.AddComponent<Ender>().onDestroyed = [&] { attempt("destroyed step"); };
    t.world.Destroy(doomed);
    // The first frame yields four entries, one for each step; the second yields only the tween
    // step, which makes five.
    t.Frames(2);
    EXPECT_FALSE(t.world.InFrame());
    // In frame order; the tween step runs every frame, the rest once.
    EXPECT_EQ(caught, (Strings{"posted work", "timer", "tween step", "destroyed step", "tween step"}));
}

// OnEnabled and OnDisabled reached through SetEnabled went unguarded: a fault escaped to the caller.
TEST(FrameRules, EnablingAndDisablingGoThroughTheGuardedPath) {
    struct Faulty : Component {
        int enabled = 0;
        void OnEnabled() override {
            // Counted before the throw, so the number tells how often the handler was entered, not
            // how often it succeeded.
            ++enabled;
            throw std::runtime_error("cannot enable");
        }
        void OnDisabled() override { throw std::runtime_error("cannot disable"); }
    };
    LogCapture log;
    TestWorld t;
    GameObject& panel = t.world.CreateObject("Panel");
    GameObject& button = t.world.CreateObject("Button", &panel);
    // Adding the component already calls OnEnabled once. With the SetEnabled(true) below that
    // makes two enable errors, against one disable error.
    auto& faulty = button.AddComponent<Faulty>();
    EXPECT_NO_THROW(faulty.SetEnabled(false));
    EXPECT_NO_THROW(faulty.SetEnabled(true));
    EXPECT_EQ(faulty.enabled, 2);
    EXPECT_EQ(log.Count("Error in OnEnabled of Panel/Button: cannot enable"), 2);
    EXPECT_EQ(log.Count("Error in OnDisabled of Panel/Button: cannot disable"), 1);
    t.Frames(1);
    // A handler that throws does not undo the change: the component counts as enabled although its
    // OnEnabled failed both times.
    EXPECT_TRUE(faulty.IsActiveAndEnabled());
}

// One ending sequence, whichever way a component goes: disabled, destroyed, its subscriptions,
// its other end actions, each once.
struct Ending {
    // One way for a component to end. `end` is given the run, the object and the component, and
    // each case uses what it needs.
    const char* what;
    std::function<void(TestWorld&, GameObject&, Component&)> end;
};
std::ostream& operator<<(std::ostream& out, const Ending& e) { return out << e.what; }

class EndingSequence : public ::testing::TestWithParam<Ending> {};

TEST_P(EndingSequence, RunsEachStepOnceInOrder) {
    struct Noted : Component {
        Strings* out = nullptr;
        void OnDisabled() override { out->push_back("disabled"); }
        void OnDestroyed() override { out->push_back("destroyed"); }
    };
    // Both stand outside the block because the world's destruction still writes to `steps`, and
    // `news` has to publish after the world is gone.
    Strings steps;
    Subject<int> news;
    {
        TestWorld t;
        GameObject& o = t.world.CreateObject("O");
        auto& c = o.AddComponent<Noted>();
        c.out = &steps;
        // This subscription leaves no entry when it ends; it is checked by the publish after the
        // block, where a surviving handler would add "news" as a fifth step.
        news.Subscribe([&](int) { steps.push_back("news"); }).AddTo(c);
        c.Subscriptions().Add(Subscription([&] { steps.push_back("subscription ended"); }));
        c.OnDestroyDo([&] { steps.push_back("end action"); });
        // The "run ended" case does nothing here: the closing brace destroys the world and so ends
        // the component.
        GetParam().end(t, o, c);
    }
    news.OnNext(1);
    EXPECT_EQ(steps, (Strings{"disabled", "destroyed", "subscription ended", "end action"}));
    // The handler must be gone from the subject's count, not merely silent.
    EXPECT_EQ(news.SubscriberCount(), 0u);
}

// Destroy is deferred, so the first two cases run a frame to carry it out, while LoadSceneNow acts
// before it returns.
INSTANTIATE_TEST_SUITE_P(
    Ways, EndingSequence,
    ::testing::Values(Ending{"component destroyed",
                             [](TestWorld& run, GameObject&, Component& c) {
                                 run.world.Destroy(c);
                                 run.Frames(1);
                             }},
                      Ending{"object destroyed",
                             [](TestWorld& run, GameObject& o, Component&) {
                                 run.world.Destroy(o);
                                 run.Frames(1);
                             }},
                      Ending{"scene replaced", [](TestWorld& run, GameObject&, Component&) { run.world.LoadSceneNow({"Next", {}}); }},
                      Ending{"run ended", [](TestWorld&, GameObject&, Component&) {}}));

TEST(FrameRules, EndingStepsSeeTheOtherRootsAndWhatTheyCreateEndsToo) {
    struct LooksAround : Component {
        std::string other;
        Strings* seen = nullptr;
        bool spawn = false;
        void OnDestroyed() override {
            seen->push_back(gameObject().Name() + (world().FindByName(other) ? " sees " : " misses ") + other);
            // Late keeps `spawn` false, which stops the chain after one extra object.
            if (!spawn) return;
            auto& late = world().CreateObject("Late").AddComponent<LooksAround>();
            late.other = "A";
            late.seen = seen;
        }
    };
    Strings seen;
    TestWorld t;
    auto add = [&](const char* name, const char* other, bool spawn) {
        auto& c = t.world.CreateObject(name).AddComponent<LooksAround>();
        c.other = other;
        c.seen = &seen;
        c.spawn = spawn;
    };
    add("A", "B", false);
    add("B", "A", true);
    // B ends first and finds A, then creates Late. A ends next, with B already gone, and Late ends
    // last, when A is gone as well.
    t.world.LoadSceneNow({"Next", {}});
    // Roots end last first, each while the others are still in the scene; a root made by an
    // ending step ends after them.
    EXPECT_EQ(seen, (Strings{"B sees A", "A misses B", "Late misses A"}));
}

TEST(FrameRules, ManyRootsDestroyedInOneFrameEndOnceAndLeaveTheRest) {
    struct Counted : Component {
        int* ends = nullptr;
        void OnDestroyed() override { ++*ends; }
    };
    TestWorld t;
    int ends = 0;
    std::vector<GameObject*> roots;
    for (int i = 0; i < 200; ++i) {
        GameObject& root = t.world.CreateObject("R" + std::to_string(i));
        GameObject& child = t.world.CreateObject("C", &root);
        root.AddComponent<Counted>().ends = &ends;
        child.AddComponent<Counted>().ends = &ends;
        roots.push_back(&root);
    }
    // The 100 even roots end with their children, which makes 200 endings. A child is reached both
    // by its own Destroy and through its parent, yet may count only once.
    for (int i = 0; i < 200; i += 2) {
        t.world.Destroy(roots[i]->Child(0));  // a child and its parent in the same frame
        t.world.Destroy(*roots[i]);
    }
    // The child of a root that stays brings the total to 201.
    t.world.Destroy(roots[1]->Child(0));
    t.Frames(1);
    EXPECT_EQ(ends, 201);
    EXPECT_EQ(t.world.ActiveScene().roots.size(), 100u);
    // Only odd roots may be looked at after the frame; the pointers to the even ones no longer
    // lead to an object.
    EXPECT_EQ(roots[1]->ChildCount(), 0u);
    EXPECT_EQ(roots[3]->ChildCount(), 1u);
}

}  // namespace
