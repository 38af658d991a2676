// Show and hide tweens: poses at creation and start, per-property delays with one completion, the
// input lock (also together with a button's lock), a hide cutting a show short, destruction while
// running, the automatic start switched off, the custom-event form, the starts that could never
// finish, authoring faults and copies, and the content form of the fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/input/input_manager.h"
#include "common/tween/tween_setting.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/components2d.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::Input::InputManager;
using Quillon::Common::Scripts::Tween::AnimType;
using Quillon::Common::Scripts::Tween::TranType;
using Quillon::Common::Scripts::Tween::TweenSetting;
using Quillon::Common::Scripts::Tween::TweenType;
using Quillon::Testing::TestWorld;

namespace {

// Tolerance for world and local positions that pass through the parent's transform.
constexpr float kTol = 1e-3f;

// A scene with just the input gate. "#events" points at the child whose id is "events", so the
// manager gets its event system from its own hierarchy.
constexpr const char* kGateScene = R"({"objects": [
    {"name": "InputManager", "components": [{"type": "InputManager", "_eventSystemObj": "#events"}], "children": [
        {"name": "EventSystem", "id": "events", "components": [{"type": "PointerEventDispatcher"}]}]}]})";

// A dialog body: slides up from below and fades in (move after 0.2 s, fade after 0.5 s), and on
// hiding slides from y = 100 to y = 500 in 1 s.
constexpr const char* kDialog = R"({"name": "Dialog", "components": [], "children": [
    {"name": "Body", "rect": {"anchoredPosition": [0, 0], "size": [600, 400]}, "components": [
        {"type": "Image", "color": [1, 1, 1, 1]},
        {"type": "TweenSetting", "_useTranType": "RECT_TRAN", "_doAutoStartShowing": false,
         "_useShowingTweenType": ["MOVE", "FADE"],
         "_showingStartDelayForMove": 0.2, "_showingDurationForMove": 0.3, "_showingLoopsForMove": 1,
         "_showingMoveFromVector3": [0, -500, 0], "_showingMoveToVector3": [0, 0, 0], "_showingEaseTypeForMove": "Linear",
         "_showingStartDelayForFade": 0.5, "_showingDurationForFade": 0.5,
         "_showingFadeFromAlphaValue": 0, "_showingFadeToAlphaValue": 1, "_showingEaseTypeForFade": 1,
         "_useHidingTweenType": 2,
         "_hidingDurationForMove": 1, "_hidingMoveFromVector3": [0, 100, 0], "_hidingMoveToVector3": [0, 500, 0],
         "_hidingEaseTypeForMove": "Linear"}]}]})";

// Each test gets a world with a live input gate, steps time by hand, and reads the completions
// from `events`, where Note has stored the gate's condition at the moment of the call.
class TweenSettingTest : public ::testing::Test {
protected:
    // The component types must be registered before the scene is loaded, since its content names
    // them. One frame completes the load, and only then is the gate fetched.
    TweenSettingTest() {
        RegisterInputComponents();
        RegisterScene2dComponents();
        Quillon::Common::Scripts::Input::RegisterInputComponents();
        Quillon::Common::Scripts::Tween::RegisterTweenComponents();
        t.WriteContent("Scenes/Gate.json", kGateScene);
        t.world.LoadScene("Scenes/Gate");
        t.Frames(1);
        gate = InputManager::Instance();
        // Stored but not instantiated; the tests that need the dialog make their own copy.
        t.WriteContent("Dialog.json", kDialog);
    }

    // A plain setting made in code on a new object.
    TweenSetting& Plain(const std::string& name, TweenType showing) {
        GameObject& o = t.world.CreateObject(name);
        // Gives a fade something to colour. Without a renderer, a setting that selects FADE fails
        // at creation.
        o.AddComponent<SpriteRenderer>();
        // The fields are filled in before the component joins the object, because the pre-show
        // pose is taken from them at creation.
        auto proto = std::make_unique<TweenSetting>();
        proto->_useShowingTweenType = showing;
        proto->_showingDurationForMove = 0.5f;
        proto->_showingMoveToVector3 = {5, 0, 0};
        proto->_showingDurationForFade = 1.0f;
        proto->_showingFadeFromAlphaValue = 0;
        proto->_showingFadeToAlphaValue = 1;
        proto->_showingScaleFromVector3 = {1, 1, 1};
        proto->_showingScaleToVector3 = {2, 2, 2};
        proto->_showingDurationForScale = 0.3f;
        // AddComponent takes ownership and returns the base type. The cast back is valid because
        // the object handed over is a TweenSetting.
        return static_cast<TweenSetting&>(o.AddComponent(std::move(proto)));
    }

    TestWorld t;
    InputManager* gate = nullptr;
    std::vector<std::string> events;
    TweenSetting::Action Note(const std::string& what) {
        // Reads the gate when the completion runs, not when Note is called, so the stored text
        // shows whether the lock was already released by then.
        return [this, what] { events.push_back(what + (gate->CanInput() ? " (input open)" : " (input closed)")); };
    }
};

// Follows one dialog along its timeline: the move runs from 0.2 to 0.5 s and the fade from 0.5 to
// 1.0 s, so the single completion is due at 1.0 s.
TEST_F(TweenSettingTest, EachPropertyWaitsForItsOwnDelayAndOneCompletionFollowsTheLater) {
    GameObject& dialog = t.world.Instantiate("Dialog");
    GameObject& body = dialog.Child(0);
    auto& setting = *body.GetComponent<TweenSetting>();
    auto& image = *body.GetComponent<Image>();
    // The pre-show pose from creation on.
    EXPECT_EQ(body.transform().AnchoredPosition(), (Vector2{0, -500}));
    EXPECT_EQ(body.transform().LocalPosition(), (Vector3{0, -500, 0}));
    // The alpha comes from the fade's start value 0, while the rest of the colour stays as
    // authored.
    EXPECT_EQ(image.color, (Color{1, 1, 1, 0}));

    setting.StartShowingTweens(Note("shown"), false);
    EXPECT_FALSE(gate->CanInput()) << "input is refused from the start call";
    // Still inside the move's delay of 0.2 s, so the pose is unchanged although input is already
    // locked.
    t.Seconds(0.15);
    EXPECT_EQ(body.transform().AnchoredPosition().y, -500);
    t.Seconds(0.2);  // 0.35 s: moving, not fading yet
    // 0.15 s of the 0.3 s move have passed after its delay, so half of the 500 units: y is about
    // -250.
    EXPECT_NEAR(body.transform().AnchoredPosition().y, -500 + 500 * 0.15f / 0.3f, 1);
    EXPECT_EQ(image.color.a, 0);
    t.Seconds(0.4);  // 0.75 s: moved, fading
    EXPECT_EQ(body.transform().AnchoredPosition(), (Vector2{0, 0}));
    // 0.25 s into a fade of 0.5 s, hence about 0.5. The move is long done, yet no completion may
    // have run.
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(gate->CanInput());
    // 1.05 s in all, just past the end of the fade.
    t.Seconds(0.3);
    EXPECT_EQ(events, (std::vector<std::string>{"shown (input open)"})) << "lock released before the completion";
    EXPECT_EQ(image.color, (Color{1, 1, 1, 1}));
    // More time passes to show that the completion does not come a second time.
    t.Seconds(1);
    EXPECT_EQ(events.size(), 1u);
}

// The gate holds locks by id and opens when none is left, so the test releases the two in both
// orders.
TEST_F(TweenSettingTest, InputReturnsOnlyWhenBothTheTweenLockAndAButtonLockAreGone) {
    GameObject& button = t.world.CreateObject("Button");
    for (bool buttonFirst : {true, false}) {
        SCOPED_TRACE(buttonFirst ? "button lock released first" : "tween finishes first");
        // A new object for each round, so the second starts with no tween left from the first. Its
        // move takes 0.5 s.
        TweenSetting& setting = Plain(buttonFirst ? "A" : "B", TweenType::MOVE);
        // The button's lock is held under the button's own id, apart from the one the tween takes.
        gate->AddLockID(button.InstanceId());
        setting.StartShowingTweens({}, false);
        if (buttonFirst) {
            t.Seconds(0.2);
            gate->RemoveLockID(button.InstanceId());
            EXPECT_FALSE(gate->CanInput());
            // 0.6 s in all, so the tween has ended and given back the last lock.
            t.Seconds(0.4);
            EXPECT_TRUE(gate->CanInput());
        } else {
            // The tween is over, but the button still holds its lock until it is removed by hand.
            t.Seconds(0.6);
            EXPECT_FALSE(gate->CanInput());
            gate->RemoveLockID(button.InstanceId());
            EXPECT_TRUE(gate->CanInput());
        }
    }
}

// A hiding start completes a running showing on the spot: end values, lock release and completion
// all happen inside the call, before the hiding pose is set and input is locked anew.
TEST_F(TweenSettingTest, HidingDuringShowingFinishesTheShowingFirstThenHidesFromTheHidingPose) {
    GameObject& dialog = t.world.Instantiate("Dialog");
    GameObject& body = dialog.Child(0);
    auto& setting = *body.GetComponent<TweenSetting>();
    setting.StartShowingTweens(Note("shown"), false);
    // The move is a third of the way and the fade has not begun, so the alpha of 1 below can only
    // come from the jump to the end.
    t.Seconds(0.3);
    setting.StartHidingTweens(Note("hidden"), false);
    // No time has passed since the call above, so the showing's completion ran within it.
    EXPECT_EQ(events, (std::vector<std::string>{"shown (input open)"}));
    EXPECT_EQ(body.GetComponent<Image>()->color.a, 1) << "the showing jumped to its end values";
    EXPECT_EQ(body.transform().AnchoredPosition(), (Vector2{0, 100})) << "then the hiding pose";
    EXPECT_FALSE(gate->CanInput());
    t.Seconds(0.5);
    // Half of the one-second slide from 100 to 500, so about 300.
    EXPECT_NEAR(body.transform().AnchoredPosition().y, 300, 2);
    t.Seconds(0.55);
    EXPECT_EQ(events, (std::vector<std::string>{"shown (input open)", "hidden (input open)"}));
    EXPECT_EQ(body.transform().AnchoredPosition(), (Vector2{0, 500}));

    // A showing start does not complete a running hiding.
    events.clear();
    // The hiding takes 1 s, so 0.2 s later it is still running when the showing is asked for.
    setting.StartHidingTweens(Note("hidden again"), false);
    t.Seconds(0.2);
    setting.StartShowingTweens(Note("shown again"), false);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenSettingTest, DestroyingTheObjectWhileRunningReleasesTheLockAndRunsNoCompletion) {
    GameObject& dialog = t.world.Instantiate("Dialog");
    dialog.Child(0).GetComponent<TweenSetting>()->StartShowingTweens(Note("shown"), false);
    // The move is under way and the fade still waits for its delay, so both a running and a
    // pending part are cut off.
    t.Seconds(0.4);
    t.world.Destroy(dialog);
    // Destroy takes effect by the end of the frame; the lock has to be gone after that.
    t.Frames(1);
    EXPECT_TRUE(gate->CanInput());
    // Well past the 1.0 s at which the completion would have been due.
    t.Seconds(2);
    EXPECT_TRUE(events.empty());
}

// The automatic start happens in the first frame and not at instantiation, which leaves the caller
// a moment to switch it off.
TEST_F(TweenSettingTest, AutomaticStartAndChangeToNotAutoStart) {
    t.WriteContent("Auto.json", R"({"name": "Auto", "components": [{"type": "SpriteRenderer"},
        {"type": "TweenSetting", "_doAutoStartShowing": true, "_useShowingTweenType": "SCALE",
         "_showingDurationForScale": 0.5, "_showingScaleFromVector3": [0, 0, 0], "_showingScaleToVector3": [1, 1, 1]}]})");
    // By itself: it starts before its first frame and locks input until done.
    GameObject& a = t.world.Instantiate("Auto");
    // The pose is already the start scale of 0 while input is still open: the lock comes with the
    // start, not with the creation.
    EXPECT_EQ(a.transform().LocalScale(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(gate->CanInput());
    t.Frames(1);
    EXPECT_FALSE(gate->CanInput());
    t.Seconds(0.6);
    EXPECT_TRUE(gate->CanInput());
    EXPECT_EQ(a.transform().LocalScale(), Vector3::One());

    // Switched off on the frame of instantiation, then started by the caller: runs once, with the
    // caller's completion (a second start would have dropped it).
    GameObject& b = t.world.Instantiate("Auto");
    auto& setting = *b.GetComponent<TweenSetting>();
    // Has to be called before the first frame passes, since the automatic start would otherwise
    // run then.
    setting.ChangeToNotAutoStart();
    setting.StartShowingTweens(Note("shown"), false);
    t.Seconds(0.6);
    EXPECT_EQ(events, (std::vector<std::string>{"shown (input open)"}));
}

// Shows that the flag of each start picks who is told at the end: the stored event for a receiver,
// or the action given with the call.
TEST_F(TweenSettingTest, CustomEventFormSendsTheEventOnceAfterEveryPropertyAndNoAction) {
    GameObject& receiver = t.world.CreateObject("Receiver");
    std::vector<std::string> received;
    // Notes receiver and event name together. The target may be gone when the event is read, in
    // which case "?" stands for its name.
    auto sub = t.world.ScriptEvents().Subscribe([&](const ScriptEvent& e) {
        received.push_back((e.target.Get() ? e.target->Name() : std::string("?")) + ":" + e.name);
    });
    LogCapture log;
    TweenSetting& setting = Plain("Animated", TweenType::MOVE | TweenType::FADE);
    // This form takes an event name and a receiver instead of an action; both stay stored for
    // later starts.
    setting.StartShowingTweens("OnShown", &receiver);
    EXPECT_TRUE(log.Contains("Receiver"));
    // The move ends at 0.5 s but the fade takes 1.0 s, so the event is not due yet.
    t.Seconds(0.6);
    EXPECT_TRUE(received.empty()) << "the fade still runs";
    // 1.1 s in all, after the fade has finished as well.
    t.Seconds(0.5);
    EXPECT_EQ(received, (std::vector<std::string>{"Receiver:OnShown"}));
    EXPECT_TRUE(log.Contains("呼ばれた"));
    EXPECT_TRUE(log.Contains("Receiver: OnShown"));
    EXPECT_TRUE(gate->CanInput());

    // The flag follows every start: a stored event with douseEvent true, and no action runs.
    received.clear();
    // With true the action passed here is ignored, and the event stored by the earlier showing
    // start is sent instead.
    setting.StartHidingTweens(Note("action"), true);
    t.Frames(2);
    EXPECT_EQ(received, (std::vector<std::string>{"Receiver:OnShown"}));
    EXPECT_TRUE(events.empty());
    // With false the same setting turns back to the action, and the count of received events stays
    // at 1.
    setting.StartShowingTweens(Note("action"), false);
    t.Seconds(1.1);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"action (input open)"}));
}

// Covers the starts without a finite tween to wait for. Completion must still come, since it is
// also what gives the input lock back.
TEST_F(TweenSettingTest, StartsThatCouldNeverFinishCompleteAnyway) {
    LogCapture log;
    // Nothing selected: done on the next frame.
    TweenSetting& empty = Plain("Empty", TweenType{});
    empty.StartShowingTweens(Note("empty"), false);
    // Even a start with nothing to play holds the lock until its completion has run.
    EXPECT_FALSE(gate->CanInput());
    t.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"empty (input open)"}));

    // An endless move with a finite fade: a warning; completion after the fade, the move goes on.
    events.clear();
    TweenSetting& mixed = Plain("Mixed", TweenType::MOVE | TweenType::FADE);
    // -1 means endless. Left to wait for this move, the completion would never run and input would
    // stay locked.
    mixed._showingLoopsForMove = -1;
    mixed._showingLoopTypeForMove = LoopType::Yoyo;
    mixed.StartShowingTweens(Note("mixed"), false);
    EXPECT_TRUE(log.Contains("TweenSetting on 'Mixed': the move tween loops endlessly, so completion does not wait for it"));
    // Just past the 1.0 s of the fade, the one part that completion waits for here.
    t.Seconds(1.05);
    EXPECT_EQ(events, (std::vector<std::string>{"mixed (input open)"}));
    // Completing does not stop the endless part; its sequence is still active after the callback.
    EXPECT_TRUE(mixed.sequenceForMove.IsActive());

    // Only endless directions: done on the next frame.
    events.clear();
    TweenSetting& endless = Plain("Endless", TweenType::SCALE);
    endless._showingLoopsForScale = -1;
    endless.StartShowingTweens(Note("endless"), false);
    t.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"endless (input open)"}));
    // The scale goes on looping in these frames, and its rounds must not bring the completion
    // back.
    t.Frames(5);
    EXPECT_EQ(events.size(), 1u);

    // A hiding start runs a showing completion that is still due.
    events.clear();
    endless.StartShowingTweens(Note("endless shown"), false);
    // Both starts fall in the same frame, so the showing's completion is still pending. The hiding
    // start runs it at once, which keeps the two in order.
    endless.StartHidingTweens(Note("hidden"), false);
    EXPECT_EQ(events, (std::vector<std::string>{"endless shown (input open)"}));
    t.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"endless shown (input open)", "hidden (input open)"}));
}

// Combines three properties on an object under a shifted parent, so that local and world values
// differ and a mix-up of the two would show.
TEST_F(TweenSettingTest, PlainObjectsMoveInTheWorldRotateTheShortWayAndFadeTheirSprite) {
    GameObject& parent = t.world.CreateObject("Parent");
    // With the parent at x = 10, world x = 20 is local x = 10.
    parent.transform().SetLocalPosition({10, 0, 0});
    GameObject& o = t.world.CreateObject("Lamp", &parent);
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.color = {0.5f, 0.5f, 0.5f, 1};
    auto proto = std::make_unique<TweenSetting>();
    proto->_useShowingTweenType = TweenType::MOVE | TweenType::ROTATE | TweenType::FADE;
    proto->_showingDurationForMove = proto->_showingDurationForRotate = proto->_showingDurationForFade = 0.5f;
    proto->_showingMoveFromVector3 = {1, 1, 0};
    proto->_showingMoveToVector3 = {20, 5, 0};  // world
    // From 350 to 10 the short way is 20 degrees forward through 360; the long way would be 340
    // degrees back.
    proto->_showingRotateFromVector3 = {0, 0, 350};
    proto->_showingRotateToVector3 = {0, 0, 10};
    proto->_showingEaseTypeForRotate = Ease::Linear;
    proto->_showingFadeFromAlphaValue = 0.2f;
    proto->_showingFadeToAlphaValue = 0.8f;
    auto& setting = static_cast<TweenSetting&>(o.AddComponent(std::move(proto)));
    // The start value is applied as a local position, unlike the target, which is a world
    // position.
    EXPECT_EQ(o.transform().LocalPosition(), (Vector3{1, 1, 0}));
    EXPECT_EQ(sprite.color, (Color{0.5f, 0.5f, 0.5f, 0.2f}));
    setting.StartShowingTweens({}, false);
    t.Seconds(0.25);
    // Half of the linear turn: 350 + 10 = 360. The long way round would give 180 here.
    EXPECT_NEAR(o.transform().LocalEulerAngles().z, 360, 1);
    t.Seconds(0.3);
    EXPECT_NEAR(o.transform().Position().x, 20, kTol);
    EXPECT_NEAR(o.transform().LocalPosition().x, 10, kTol);
    // The end angle is the authored 10, not the 370 that counting on from 350 would give.
    EXPECT_EQ(o.transform().LocalEulerAngles().z, 10);
    EXPECT_EQ(sprite.color, (Color{0.5f, 0.5f, 0.5f, 0.8f}));
}

// The object carries both an Image and a CanvasGroup, so the test can tell which of the two the
// fade changes.
TEST_F(TweenSettingTest, RectangleFadesUseTheCanvasGroupWhenAsked) {
    GameObject& o = t.world.CreateObject("Panel");
    o.transform().EnsureRect();
    auto& group = o.AddComponent<CanvasGroup>();
    auto& image = o.AddComponent<Image>();
    auto proto = std::make_unique<TweenSetting>();
    proto->_useTranType = TranType::RECT_TRAN;
    proto->_useCanvasGroupForFade = true;
    proto->_useShowingTweenType = TweenType::FADE;
    proto->_showingDurationForFade = 0.2f;
    proto->_showingFadeToAlphaValue = 1;
    auto& setting = static_cast<TweenSetting&>(o.AddComponent(std::move(proto)));
    // The start alpha is not set above, so this is its default of 0, applied to the group at
    // creation.
    EXPECT_EQ(group.alpha, 0);
    setting.StartShowingTweens({}, false);
    // Past the 0.2 s of the fade, so the group has its end value.
    t.Seconds(0.25);
    EXPECT_EQ(group.alpha, 1);
    EXPECT_EQ(image.color.a, 1) << "the image is left alone";
}

// Two kinds of fault end differently: one at creation is caught and logged by the engine, one at a
// start is thrown to the caller.
TEST_F(TweenSettingTest, AuthoringFaultsAndOutOfRangeKinds) {
    // A sprite fade without a renderer fails when the pose is set at creation; the engine logs it.
    GameObject& bare = t.world.CreateObject("Bare");
    auto proto = std::make_unique<TweenSetting>();
    proto->_useShowingTweenType = TweenType::FADE;
    LogCapture log;
    // Does not throw into the test. The failure is found in the log instead.
    bare.AddComponent(std::move(proto));
    // The size test comes first because back() on an empty list is undefined. rfind with position
    // 0 looks only at the start of the text, so it works as a prefix check.
    EXPECT_TRUE(log.Lines().size() > 0 && log.Lines().back().level == LogLevel::Error &&
                log.Lines().back().text.rfind("Error in OnCreated of Bare: ", 0) == 0);

    TweenSetting& setting = Plain("Odd", TweenType::MOVE);
    // Changed after creation, so that the pose is still set with a valid kind and it is the start
    // that meets the unknown value.
    setting._useTranType = static_cast<TranType>(7);
    EXPECT_THROW(setting.StartShowingTweens({}, false), std::out_of_range);
}

// By the time the fade fails, the move has been built and the lock taken. A lock left behind would
// keep input closed for good, so the start has to undo it before the exception leaves.
TEST_F(TweenSettingTest, AStartThatFailsOnFaultyContentGivesItsLockBack) {
    // A UI rectangle told to fade its image, without an Image: the move builds, the fade cannot.
    t.WriteContent("Faulty.json", R"({"name": "Faulty", "rect": {"size": [100, 100]}, "components": [
        {"type": "TweenSetting", "_useTranType": "RECT_TRAN", "_doAutoStartShowing": false,
         "_useShowingTweenType": ["MOVE", "FADE"], "_showingDurationForMove": 0.3, "_showingDurationForFade": 0.3,
         "_useHidingTweenType": ["MOVE", "FADE"], "_hidingDurationForMove": 0.3, "_hidingDurationForFade": 0.3}]})");
    LogCapture log;
    GameObject& faulty = t.world.Instantiate("Faulty");
    auto& setting = *faulty.GetComponent<TweenSetting>();
    // Runs the same checks for showing and hiding, since both starts take a lock of their own.
    for (auto start : std::vector<std::function<void()>>{[&] { setting.StartShowingTweens(Note("shown"), false); },
                                                          [&] { setting.StartHidingTweens(Note("hidden"), false); }}) {
        // The exception reaches the caller, who thereby learns that no completion will follow.
        EXPECT_THROW(start(), std::logic_error);
        EXPECT_TRUE(gate->CanInput());
        // CanInput alone gives just a yes or no; the empty list shows that no id was left behind.
        EXPECT_TRUE(gate->LockObjectIDs().empty());
        // Gives a leftover tween or pending completion time to show itself, as neither may survive
        // the failed start.
        t.Frames(30);
        EXPECT_TRUE(events.empty()) << "nothing was shown or hidden, so no completion runs";
    }
    // The next start of sound content works as ever.
    GameObject& dialog = t.world.Instantiate("Dialog");
    // A different, valid object on the same gate, showing that the failed starts left nothing
    // behind that disturbs later ones.
    dialog.Child(0).GetComponent<TweenSetting>()->StartShowingTweens(Note("dialog shown"), false);
    EXPECT_FALSE(gate->CanInput());
    t.Seconds(1.1);
    EXPECT_EQ(events, (std::vector<std::string>{"dialog shown (input open)"}));
}

// The setters copy what the object has at the time of the call into the tween's fields. Each
// source gets its own numbers here, so a value taken from the wrong place would stand out.
TEST_F(TweenSettingTest, AuthoringSettersCopyTheCurrentValues) {
    GameObject& o = t.world.CreateObject("Rect");
    o.transform().EnsureRect().anchoredPosition = {12, 34};
    // Set to something other than the anchored position, so that the move setter's source can be
    // told apart below.
    o.transform().SetLocalPosition({1, 2, 3});
    o.transform().SetLocalEulerAngles({0, 0, 45});
    o.transform().SetLocalScale({2, 3, 4});
    o.AddComponent<Image>().color.a = 0.4f;
    auto& setting = o.AddComponent<TweenSetting>();
    // The kind decides where the move setter reads from, so it has to be set before the call.
    setting._useTranType = TranType::RECT_TRAN;
    setting.SetShowingMoveFromVector3();
    setting.SetHidingRotateToVector3();
    setting.SetShowingScaleToVector3();
    setting.SetHidingFadeFromAlphaValue();
    EXPECT_EQ(setting._showingMoveFromVector3, (Vector3{12, 34, 0})) << "anchored position with z = 0";
    EXPECT_EQ(setting._hidingRotateToVector3, (Vector3{0, 0, 45}));
    EXPECT_EQ(setting._showingScaleToVector3, (Vector3{2, 3, 4}));
    EXPECT_EQ(setting._hidingFadeFromAlphaValue, 0.4f);
    // As a plain transform the same object gives its local position, z = 3 included, instead of
    // the anchored one.
    setting._useTranType = TranType::TRAN;
    setting.SetHidingMoveToVector3();
    EXPECT_EQ(setting._hidingMoveToVector3, (Vector3{1, 2, 3}));
}

// The dialog mixes both spellings, names and stored numbers, and the two must read to the same
// values.
TEST_F(TweenSettingTest, ContentFieldsReadNamesAndStoredNumbers) {
    GameObject& dialog = t.world.Instantiate("Dialog");
    const auto& s = *dialog.Child(0).GetComponent<TweenSetting>();
    // A list of names is combined into one set of flags.
    EXPECT_EQ(s._useShowingTweenType, TweenType::MOVE | TweenType::FADE);
    // Written as the number 2 in the content, which is the stored form of MOVE.
    EXPECT_EQ(s._useHidingTweenType, TweenType::MOVE);
    // Written as 1 in the content; the move's ease uses the name "Linear" for the same value.
    EXPECT_EQ(s._showingEaseTypeForFade, Ease::Linear);
    EXPECT_EQ(s._useTranType, TranType::RECT_TRAN);
    // Nothing has been started yet, and all four properties already count as complete.
    EXPECT_TRUE(s.compMove && s.compRotate && s.compScale && s.compFade);

    // One bad value per round: an unknown name inside a list, a number refused as a tween type, an
    // unknown ease name and a number refused as a transform kind.
    for (const char* bad : {R"("_useShowingTweenType": ["MOVE", "SPIN"])", R"("_useShowingTweenType": 64)",
                            R"("_showingEaseTypeForMove": "Wobbly")", R"("_useTranType": 2)"}) {
        t.WriteContent("Bad.json", std::string(R"({"name": "Bad", "components": [{"type": "TweenSetting", )") + bad + "}]}");
        // The bad field makes Instantiate itself fail, so a spelling mistake in content shows at
        // loading and does not fall back to a default.
        EXPECT_ANY_THROW(t.world.Instantiate("Bad")) << bad;
    }
}

}  // namespace
