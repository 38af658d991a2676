// The input gate: its combination of locks and flags as one table of cases, its persistence and
// the multi-touch switch, and its effect on pointer events reaching a button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/input/input_manager.h"
#include "platform/host/headless_host.h"
#include "platform/input/pointer_event_trigger.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/components2d.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::Input::InputManager;
using Quillon::Testing::TestWorld;

namespace {

// A small scene holds the gate, the dispatcher object it switches on and off, and a button on a
// canvas. The fixture loads it afresh for each test and keeps pointers to the gate and the
// dispatcher. The table cases apply one operation at a time and compare both the gate's answer and
// the dispatcher's active flag, so the two cannot drift apart unnoticed. The remaining tests cover
// a second scene load, real taps on the button, and a gate with no dispatcher assigned.
constexpr const char* kGateScene = R"({"objects": [
    {"name": "InputManager", "components": [{"type": "InputManager", "_eventSystemObj": "#events"}], "children": [
        {"name": "EventSystem", "id": "events", "components": [{"type": "PointerEventDispatcher"}]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
        {"name": "Button", "rect": {"size": [300, 120]}, "components": [{"type": "Image"}]}]}]})";

class InputGateTest : public ::testing::Test {
protected:
    InputGateTest() {
        // Components are created from the type names in the scene text, so registration has to
        // come before LoadScene. The unqualified call registers the platform's input components,
        // the qualified one below those of the game, InputManager among them.
        RegisterInputComponents();
        RegisterScene2dComponents();
        Quillon::Common::Scripts::Input::RegisterInputComponents();
        t.WriteContent("Scenes/Gate.json", kGateScene);
        t.world.LoadScene("Scenes/Gate");
        t.Frames(1);
        gate = InputManager::Instance();
        dispatcher = FindObjectByPath(t.world, "InputManager/EventSystem");
    }

    // Declared first, so it is built before the two pointers are set. They do not own anything;
    // the objects belong to the world.
    TestWorld t;
    InputManager* gate = nullptr;
    GameObject* dispatcher = nullptr;
};

// The operation is stored as a function object so that a row can mix calls to different setters.
struct Step {
    std::function<void(InputManager&)> op;
    bool open;  // CanInput and the dispatcher's active flag after the step
};
struct GateCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::vector<Step> steps;
};
// GoogleTest finds this by argument type and uses it when it prints the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class InputGateCases : public InputGateTest, public ::testing::WithParamInterface<GateCase> {};

// The id is captured by value because the returned function is run long after this call has ended.
// The builders below do the same.
auto Add(int id) { return [id](InputManager& g) { g.AddLockID(id); }; }
auto Remove(int id) { return [id](InputManager& g) { g.RemoveLockID(id); }; }
auto Animating(bool v) { return [v](InputManager& g) { g.SetIsAnimating(v); }; }
auto LoadingScene(bool v) { return [v](InputManager& g) { g.SetIsLoadingScene(v); }; }
auto LoadingRoom(bool v) { return [v](InputManager& g) { g.SetIsLoadingRoom(v); }; }
auto DestroyingRoom(bool v) { return [v](InputManager& g) { g.SetIsDestroyingRoom(v); }; }
auto MoveRoom(bool v) { return [v](InputManager& g) { g.SetCanMoveRoom(v); }; }
// Sets the result directly and leaves locks and flags as they were, so the next recompute replaces
// it.
auto Force(bool v) { return [v](InputManager& g) { g.SetCanInput(v); }; }

TEST_P(InputGateCases, GateFollowsLocksAndFlags) {
    // These stop the test at once, since the loop dereferences both pointers.
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(dispatcher, nullptr);
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        GetParam().steps[i].op(*gate);
        EXPECT_EQ(gate->CanInput(), GetParam().steps[i].open) << "after step " << i;
        EXPECT_EQ(dispatcher->ActiveSelf(), GetParam().steps[i].open) << "after step " << i;
    }
}

// The gate is open when no lock id is held and none of animating, loading scene, loading room and
// destroying room is set. Ids form a set: 7 added twice is gone after one removal. A forced value
// lasts until something recomputes. With 1 held and the gate forced open, adding 2 closes it, but
// adding 1 again changes nothing and it stays open. Removing an id that is not held does
// recompute, which is how Remove(3) undoes Force(false).
INSTANTIATE_TEST_SUITE_P(
    Cases, InputGateCases,
    ::testing::Values(
        GateCase{"TwoLocksBlockUntilBothAreRemoved", {{Add(1), false}, {Add(2), false}, {Remove(1), false}, {Remove(2), true}}},
        GateCase{"IdsAreNotCounted", {{Add(7), false}, {Add(7), false}, {Remove(7), true}}},
        GateCase{"RemovingAnIdNotHeldOnlyRecomputes",
                 {{Remove(3), true}, {Force(false), false}, {Remove(3), true}, {LoadingScene(true), false}, {Remove(3), false}}},
        GateCase{"AnimatingAloneBlocks", {{Animating(true), false}, {Animating(false), true}}},
        GateCase{"LoadingRoomBlocksWhateverAnimatingSays", {{Animating(false), true}, {LoadingRoom(true), false}, {LoadingRoom(false), true}}},
        GateCase{"LoadingSceneAndDestroyingRoomBlock",
                 {{LoadingScene(true), false}, {DestroyingRoom(true), false}, {LoadingScene(false), false}, {DestroyingRoom(false), true}}},
        GateCase{"ForcedOpenLastsUntilTheNextChange", {{Add(1), false}, {Force(true), true}, {Animating(false), false}}},
        GateCase{"ForcedOpenLastsUntilTheNextLockChange", {{Add(1), false}, {Force(true), true}, {Add(2), false}}},
        GateCase{"AddingAHeldIdDoesNotRecompute", {{Add(1), false}, {Force(true), true}, {Add(1), true}, {Remove(1), true}}},
        GateCase{"MovingBetweenViewsIsNotPartOfTheGate", {{MoveRoom(false), true}, {Animating(true), false}, {MoveRoom(true), false}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(InputGateTest, CreationMakesAPersistentSingletonAndSwitchesMultiTouchOff) {
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(t.device.MultiTouchEnabled());
    EXPECT_TRUE(gate->LockObjectIDs().empty());
    // Belonging to the persistent scene is what lets the gate outlive the LoadScene further down.
    EXPECT_EQ(gate->gameObject().OwningScene(), &t.world.PersistentScene());
    EXPECT_TRUE(gate->CanMoveRoom());

    // A later scene brings its own copy: that copy's object goes, the first one and its flags stay.
    gate->AddLockID(42);
    t.world.LoadScene("Scenes/Gate");
    // Frames are run before counting, so that the copy's object has been removed by then.
    t.Frames(2);
    EXPECT_EQ(InputManager::Instance(), gate);
    EXPECT_EQ(t.world.FindComponents<InputManager>().size(), 1u);
    EXPECT_EQ(gate->LockObjectIDs(), std::vector<int32_t>{42});
    // Still off because lock 42 is still held: the arriving copy neither cleared the lock nor
    // switched the first gate's dispatcher back on.
    EXPECT_FALSE(dispatcher->ActiveSelf());
}

TEST_F(InputGateTest, ClosedGateKeepsEveryPointerEventFromTheButton) {
    GameObject* button = FindObjectByPath(t.world, "Canvas/Button");
    ASSERT_NE(button, nullptr);
    std::vector<std::string> events;
    auto& trigger = button->AddComponent<PointerEventTrigger>();
    for (auto type : {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick})
        trigger.triggers.push_back({type, [&events, type](const PointerEventData&) { events.push_back(std::to_string(int(type))); }});

    // The id is only a token for who holds the lock. Any held id closes input as a whole, not just
    // for the object it came from.
    gate->AddLockID(button->InstanceId());
    t.Tap(*button);
    EXPECT_TRUE(events.empty());
    gate->RemoveLockID(button->InstanceId());
    t.Tap(*button);
    // The texts are the enum's numbers, and a tap raises press, release and click in that order.
    // The earlier tap left nothing behind to be delivered late.
    EXPECT_EQ(events, (std::vector<std::string>{"0", "1", "2"}));

    // A second finger during a tap is ignored: multi-touch is off.
    events.clear();
    // The second finger goes down and up while the first is held. Had it counted, further entries
    // would stand between or after the expected three.
    const Vector2 p = *t.pointer.ScreenPointOf(*button);
    t.pointer.Press(p, 0);
    t.pointer.Press(p, 1);
    t.pointer.Release(p, 1);
    t.pointer.Release(p, 0);
    t.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(InputGateTest, AGateWithoutItsDispatcherSaysSo) {
    GameObject& other = t.world.CreateObject("Gate2");
    other.SetActive(false);
    auto& lonely = other.AddComponent<InputManager>();
    LogCapture log;
    lonely.SetIsAnimating(true);
    // The state is computed even with no dispatcher to switch; the missing reference is reported
    // in the log and nothing is thrown.
    EXPECT_FALSE(lonely.CanInput());
    EXPECT_TRUE(log.Contains("InputManager: _eventSystemObj is not set; pointer input cannot be switched"));
    // A gate acts only on the object assigned to it, so the scene's own dispatcher is untouched.
    EXPECT_TRUE(dispatcher->ActiveSelf());
}

}  // namespace
