// Pointer events: press, release and click delivery, drags and the press they take over, the
// front-to-back hit order over UI and 2D colliders, canvas scaling and camera projection, the dispatcher switch, one pointer at a time,
// and injection through the headless host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/headless_host.h"
#include "platform/input/pointer_event_trigger.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/components2d.h"
#include "platform/scene2d/camera_projection.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;
using Quillon::Testing::TestWorld;
using Quillon::Testing::WriteFile;

namespace {

using Strings = std::vector<std::string>;

// The scene shared by the tests: one dispatcher and one scaled canvas. On the default 1080 x 1920
// screen a canvas unit is one pixel, so the offsets in the tests can be read as either. Members
// are public because the builders in HitCase use the fixture from outside.
class PointerTest : public ::testing::Test {
public:
    PointerTest() {
        // Without an active dispatcher no pointer event is delivered, so every test that expects
        // events depends on this object.
        dispatcher = &t.world.CreateObject("EventSystem");
        dispatcher->AddComponent<PointerEventDispatcher>();
        canvas = &t.world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
    }

    // A UI element of `size` canvas units centred at `centre` (canvas units from the centre).
    GameObject& Ui(const std::string& name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
        // Without a parent the element goes under the shared canvas. Creation order matters: a
        // later sibling lies in front of an earlier one.
        GameObject& o = t.world.CreateObject(name, parent ? parent : canvas);
        o.transform().Rect().anchoredPosition = centre;
        o.transform().Rect().size = size;
        o.AddComponent<Image>();
        return o;
    }
    GameObject& Sprite2d(const std::string& name, Vector2 position, int sortingOrder) {
        GameObject& o = t.world.CreateObject(name);
        o.transform().SetLocalPosition({position.x, position.y, 0});
        // The order set on the renderer also decides which collider is hit first.
        o.AddComponent<SpriteRenderer>().sortingOrder = sortingOrder;
        // Two units wide and high, so the box reaches one unit to each side of `position`.
        o.AddComponent<BoxCollider2D>().size = {2, 2};
        return o;
    }
    GameObject& MainCamera() {
        GameObject& o = t.world.CreateObject("Camera");
        o.transform().SetLocalPosition({0, 0, -10});
        // This is half the visible height: 10 world units over 1920 pixels make 192 pixels to a
        // unit.
        o.AddComponent<Camera>().orthographicSize = 5;
        return o;
    }
    // Records every event of every type on `o` as "name:type".
    void Listen(GameObject& o) {
        // Uses a trigger that is already there, so entries a test added earlier stay ahead of
        // these.
        auto& trigger = o.GetComponent<PointerEventTrigger>() ? *o.GetComponent<PointerEventTrigger>() : o.AddComponent<PointerEventTrigger>();
        // Copied into each listener, so that none has to touch the object when an event arrives.
        const std::string name = o.Name();
        for (auto [type, label] : {std::pair{EventTriggerType::PointerDown, "down"}, {EventTriggerType::PointerUp, "up"},
                                   {EventTriggerType::PointerClick, "click"}})
            trigger.triggers.push_back({type, [this, name, l = std::string(label)](const PointerEventData&) { events.push_back(name + ":" + l); }});
    }
    // `o` must have a point on the screen, by a canvas above it or a camera that shows it; the
    // optional is dereferenced unchecked.
    Vector2 Centre(const GameObject& o) { return *t.pointer.ScreenPointOf(o); }
    void Press(Vector2 p, int id = 0) {
        // A press is only queued here; the frame that follows delivers it. Tests that need several
        // events in one frame call t.pointer directly instead.
        t.pointer.Press(p, id);
        t.Frames(1);
    }
    void Release(Vector2 p, int id = 0) {
        t.pointer.Release(p, id);
        t.Frames(1);
    }
    // Empties the log as it reads it, so each check sees only the events since the one before.
    Strings Take() { return std::exchange(events, {}); }

    TestWorld t;
    // The world in `t` owns this object and the canvas; these are plain pointers to them.
    GameObject* dispatcher;
    GameObject* canvas;
    Strings events;
};

TEST_F(PointerTest, PressAndReleaseOnTheSameTargetIsAClickAndEntriesRunInTheOrderAdded) {
    GameObject& button = Ui("Button", {0, 0}, {200, 100});
    Listen(button);
    auto& trigger = *button.GetComponent<PointerEventTrigger>();
    // Added after the entries made by Listen, so it has to run after "Button:click".
    trigger.triggers.push_back({EventTriggerType::PointerClick, [&](const PointerEventData&) { events.push_back("second click"); }});
    t.Tap(button);
    EXPECT_EQ(Take(), (Strings{"Button:down", "Button:up", "Button:click", "second click"}));
}

TEST_F(PointerTest, ReleaseElsewhereGoesToThePressedTargetWithoutAClick) {
    GameObject& a = Ui("A", {0, 0}, {200, 100});
    // A covers canvas heights -50 to 50 and B 350 to 450, so the release is clearly off A.
    GameObject& b = Ui("B", {0, 400}, {200, 100});
    Listen(a);
    Listen(b);
    Press(Centre(a));
    Release(Centre(b));
    EXPECT_EQ(Take(), (Strings{"A:down", "A:up"}));
    Press({5, 5});  // nothing there
    // A release needs a press that found a target. This one started over nothing, so A hears
    // nothing, although the pointer ends on it.
    Release(Centre(a));
    EXPECT_EQ(Take(), Strings{});
}

TEST_F(PointerTest, AHitOnAChildGoesToTheNearestListeningAncestor) {
    GameObject& button = Ui("Button", {0, 0}, {400, 200});
    GameObject& label = t.world.CreateObject("Label", &button);
    label.transform().Rect().size = {300, 100};
    // Text takes no hits unless told to. With this the label itself is hit, and the event has to
    // climb to the button, since the label has no listener.
    label.AddComponent<TextLabel>().raycastTarget = true;
    Listen(button);
    t.Tap(label);
    EXPECT_EQ(Take(), (Strings{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(PointerTest, MovesPastTheThresholdBecomeADragOfTheNearestDragTakerAndAreNoClick) {
    // Only the panel takes drags and only the button listens for presses, so one gesture has to
    // move from one object to the other.
    GameObject& panel = Ui("Panel", {0, 0}, {800, 400});
    GameObject& button = Ui("Button", {0, 0}, {200, 100}, &panel);
    GameObject& plain = Ui("Plain", {0, 500}, {400, 200});
    Listen(button);
    Listen(plain);
    auto& drags = panel.AddComponent<PointerEventTrigger>();
    for (auto [type, label] : {std::pair{EventTriggerType::BeginDrag, "begin"}, {EventTriggerType::Drag, "drag"}, {EventTriggerType::EndDrag, "end"}})
        drags.triggers.push_back({type, [this, l = std::string(label)](const PointerEventData& d) {
                                      // The delta is the movement since the previous event, cut to
                                      // whole pixels.
                                      events.push_back("Panel:" + l + " " + std::to_string(int(d.delta.x)));
                                  }});
    const Vector2 at = Centre(button);
    Press(at);
    // These moves wait in the queue and are handled in the single frame that Release runs.
    t.pointer.Move(at + Vector2{6, 0});  // within 10 canvas units: still a press of the button
    t.pointer.Move(at + Vector2{30, 0});
    Release(at + Vector2{30, 0});
    // The first move of 6 already reaches the panel as a drag, while the button stays pressed. The
    // second brings the distance to 30, past the threshold of 10: the button gets its up without a
    // click, then the panel begins with the step of 24. The release adds no movement, so the end
    // carries 0.
    EXPECT_EQ(Take(), (Strings{"Button:down", "Panel:drag 6", "Button:up", "Panel:begin 24", "Panel:drag 24", "Panel:end 0"}));

    // Nothing above it takes drags: a pointer wandering across its target is still a tap.
    Press(Centre(plain));
    // Plain is 400 wide, so 120 to the side of its centre is still on it.
    t.pointer.Move(Centre(plain) + Vector2{120, 0});
    Release(Centre(plain) + Vector2{120, 0});
    EXPECT_EQ(Take(), (Strings{"Plain:down", "Plain:up", "Plain:click"}));

    // The threshold is in canvas units: on a half-size screen 7 pixels are 14 units.
    t.device.SetScreenSize(540, 960);
    // The centre is worked out again, because the smaller screen has moved the button; the earlier
    // `at` would miss it.
    Press(Centre(button));
    t.pointer.Move(Centre(button) + Vector2{7, 0});
    Release(Centre(button) + Vector2{7, 0});
    // One move passes the threshold straight away, so no drag comes before the begin. The
    // threshold is measured in canvas units, but the deltas stay in pixels: 7, not 14.
    EXPECT_EQ(Take(), (Strings{"Button:down", "Button:up", "Panel:begin 7", "Panel:drag 7", "Panel:end 0"}));
}

TEST_F(PointerTest, ATargetDestroyedBetweenPressAndReleaseReceivesNothingMore) {
    GameObject& button = Ui("Button", {0, 0}, {200, 100});
    Listen(button);
    // Taken while the button still exists; the release below needs a point, not the object.
    const Vector2 p = Centre(button);
    Press(p);
    t.world.Destroy(button);
    t.Frames(1);
    Release(p);
    EXPECT_EQ(Take(), Strings{"Button:down"});
}

// Each case builds a scene over the fixture's canvas and names the object that must take the hit
// at the centre of the screen (canvas point 0,0; world point 0,0).
struct HitCase {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::function<void(PointerTest&)> build;
    const char* expected;  // "" for no hit
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of HitCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface. TestWithParam would bring in a second ::testing::Test beside
// the one PointerTest already has.
class HitOrderTest : public PointerTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitOrderTest, FrontMostTargetTakesTheHit) {
    GetParam().build(*this);
    // The hit test is asked directly, without a press, so these cases need neither listeners nor a
    // frame.
    GameObject* hit = t.pointer.Raycast({540, 960});
    EXPECT_EQ(hit ? hit->Name() : std::string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitOrderTest,
    ::testing::Values(
        HitCase{"LaterSiblingIsInFront",
                [](PointerTest& f) {
                    f.Ui("Back", {0, 0}, {300, 300});
                    f.Ui("Front", {0, 0}, {100, 100});
                },
                "Front"},
        HitCase{"ChildIsInFrontOfItsParent",
                [](PointerTest& f) { f.Ui("Child", {0, 0}, {50, 50}, &f.Ui("Parent", {0, 0}, {300, 300})); }, "Child"},
        HitCase{"PointOutsideEveryRectangleHitsNothing", [](PointerTest& f) { f.Ui("Aside", {400, 0}, {100, 100}); }, ""},
        HitCase{"ImageWithoutRaycastTargetLetsTheHitThrough",
                [](PointerTest& f) {
                    f.Ui("Back", {0, 0}, {300, 300});
                    // Glass lies in front and covers all of Back, so only the flag can let the hit
                    // through.
                    f.Ui("Glass", {0, 0}, {300, 300}).GetComponent<Image>()->raycastTarget = false;
                },
                "Back"},
        HitCase{"DisabledImageLetsTheHitThrough",
                [](PointerTest& f) {
                    f.Ui("Back", {0, 0}, {300, 300});
                    // Switches off the image alone; the object stays active, unlike in the case of
                    // the inactive element.
                    f.Ui("Off", {0, 0}, {300, 300}).GetComponent<Image>()->SetEnabled(false);
                },
                "Back"},
        HitCase{"TextLabelTakesHitsOnlyWithRaycastTarget",
                [](PointerTest& f) {
                    f.Ui("Back", {0, 0}, {300, 300});
                    GameObject& quiet = f.t.world.CreateObject("Quiet", f.canvas);
                    quiet.AddComponent<TextLabel>();
                    GameObject& loud = f.t.world.CreateObject("Loud", f.canvas);
                    loud.transform().Rect().size = {10, 10};
                    loud.AddComponent<TextLabel>().raycastTarget = true;
                    // Created last and so in front of Loud, yet it must not take the hit, because
                    // its flag was left alone.
                    GameObject& quietest = f.t.world.CreateObject("Quietest", f.canvas);
                    quietest.AddComponent<TextLabel>();
                },
                "Loud"},
        HitCase{"CanvasGroupThatBlocksNothingHidesItsWholeSubtree",
                [](PointerTest& f) {
                    f.Ui("Back", {0, 0}, {300, 300});
                    GameObject& panel = f.Ui("Panel", {0, 0}, {300, 300});
                    panel.AddComponent<CanvasGroup>().blocksRaycasts = false;
                    // Inner has an image that would take hits by itself; only the group on its
                    // parent keeps it out.
                    f.Ui("Inner", {0, 0}, {100, 100}, &panel);
                },
                "Back"},
        HitCase{"InactiveElementTakesNoHit",
                [](PointerTest& f) {
                    f.Ui("Back", {0, 0}, {300, 300});
                    f.Ui("Hidden", {0, 0}, {300, 300}).SetActive(false);
                },
                "Back"},
        HitCase{"HigherSortingCanvasIsInFrontWhateverTheHierarchy",
                [](PointerTest& f) {
                    GameObject& top = f.t.world.CreateObject("TopCanvas");
                    // Order 10 has to win although the elements on both canvases of order 5 are
                    // created after OnTop.
                    top.AddComponent<Canvas>().sortingOrder = 10;
                    f.Ui("OnTop", {0, 0}, {100, 100}, &top);
                    (*f.canvas).GetComponent<Canvas>()->sortingOrder = 5;
                    GameObject& later = f.t.world.CreateObject("LaterCanvas");
                    later.AddComponent<Canvas>().sortingOrder = 5;
                    f.Ui("Middle", {0, 0}, {100, 100}, &later);
                    f.Ui("Below", {0, 0}, {100, 100});
                },
                "OnTop"},
        HitCase{"CanvasOfEqualOrderCreatedLaterIsInFront",
                [](PointerTest& f) {
                    f.Ui("First", {0, 0}, {100, 100});
                    GameObject& later = f.t.world.CreateObject("LaterCanvas");
                    // Both canvases keep the default order, so only their place in the hierarchy
                    // decides.
                    later.AddComponent<Canvas>();
                    f.Ui("Second", {0, 0}, {100, 100}, &later);
                },
                "Second"},
        HitCase{"UiIsInFrontOfColliders",
                [](PointerTest& f) {
                    f.MainCamera();
                    // A high order on a sprite counts among colliders only and does not lift it
                    // over the UI.
                    f.Sprite2d("Sprite", {0, 0}, 100);
                    f.Ui("Button", {0, 0}, {100, 100});
                },
                "Button"},
        HitCase{"ColliderWithTheHigherSortingOrderIsInFront",
                [](PointerTest& f) {
                    f.MainCamera();
                    // Top covers x from -0.5 to 1.5 and Bottom from -1.5 to 0.5, so both lie over
                    // 0. Top is created first, so the hierarchy alone would favour Bottom.
                    f.Sprite2d("Top", {0.5f, 0}, 3);
                    f.Sprite2d("Bottom", {-0.5f, 0}, 1);
                },
                "Top"},
        HitCase{"ColliderOfEqualOrderLaterInTheHierarchyIsInFront",
                [](PointerTest& f) {
                    f.MainCamera();
                    f.Sprite2d("Earlier", {0.5f, 0}, 1);
                    f.Sprite2d("Later", {-0.5f, 0}, 1);
                },
                "Later"},
        HitCase{"DisabledColliderTakesNoHit",
                [](PointerTest& f) {
                    f.MainCamera();
                    f.Sprite2d("Bottom", {0, 0}, 1);
                    // The renderer stays on with the higher order, which shows that a sprite
                    // without an enabled collider takes no hit.
                    f.Sprite2d("Top", {0, 0}, 3).GetComponent<BoxCollider2D>()->SetEnabled(false);
                },
                "Bottom"},
        HitCase{"ColliderFollowsItsObjectsScaleAndOffset",
                [](PointerTest& f) {
                    f.MainCamera();
                    GameObject& wide = f.Sprite2d("Wide", {3, 0}, 1);
                    // Both changes are needed to reach x 0. With the scale but no offset the box
                    // would cover 1 to 5, and with the offset but no scale 0.75 to 2.75.
                    wide.transform().SetLocalScale({2, 1, 1});
                    wide.GetComponent<BoxCollider2D>()->offset = {-1.25f, 0};  // spans world x -0.5..1.5
                },
                "Wide"},
        HitCase{"CollidersNeedACameraToBeSeen", [](PointerTest& f) { f.Sprite2d("Unseen", {0, 0}, 1); }, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PointerTest, UiHitsFollowTheCanvasScaledToTheDeviceScreen) {
    t.device.SetScreenSize(540, 960);  // half the reference resolution: a canvas unit is half a pixel
    GameObject& button = Ui("Button", {0, 0}, {200, 100});
    EXPECT_EQ(*t.pointer.ScreenPointOf(button), (Vector2{270, 480}));
    // The button is 100 x 50 pixels here, covering x 220 to 320 and y 455 to 505. This point is
    // just inside; the next two fall just past the left and the lower edge.
    EXPECT_EQ(t.pointer.Raycast({225, 460}), &button);
    EXPECT_EQ(t.pointer.Raycast({215, 460}), nullptr);
    EXPECT_EQ(t.pointer.Raycast({225, 510}), nullptr);
}

TEST_F(PointerTest, CameraViewportAndSizeMapScreenPointsToTheWorld) {
    GameObject& cam = MainCamera();
    cam.transform().SetLocalPosition({10, 0, -10});
    Camera& camera = *cam.GetComponent<Camera>();
    camera.viewportRect = {0, 0.25f, 1, 0.5f};  // 1080 x 960 px: 5 units half height, 5.625 half width
    const Vector2 screen = t.pointer.ScreenSize();
    // The viewport is 960 pixels high for 10 units, so 96 pixels make a unit. The right edge is
    // 540 pixels or 5.625 units from the middle, and the camera stands at x 10, which gives
    // 15.625.
    const Vector2 w = ScreenToWorld(camera, {1080, 960}, screen);
    EXPECT_FLOAT_EQ(w.x, 15.625f);
    EXPECT_FLOAT_EQ(w.y, 0);
    const Vector2 s = WorldToScreen(camera, {10, 5, 0}, screen);
    EXPECT_FLOAT_EQ(s.x, 540);
    EXPECT_FLOAT_EQ(s.y, 480);  // the top of the viewport, a quarter of the screen down

    GameObject& sprite = Sprite2d("Sprite", {12, -2}, 0);
    Listen(sprite);
    // The sprite is 2 units right of and 2 below the camera, so the tap lands at pixel 732, 1152:
    // screen y grows downwards while world y grows upwards.
    t.Tap(sprite);
    EXPECT_EQ(Take(), (Strings{"Sprite:down", "Sprite:up", "Sprite:click"}));
    EXPECT_EQ(t.pointer.Raycast({540, 100}), nullptr);  // outside the camera's viewport
}

TEST_F(PointerTest, NothingIsDeliveredWhileTheDispatcherIsInactive) {
    GameObject& button = Ui("Button", {0, 0}, {200, 100});
    Listen(button);
    const Vector2 p = Centre(button);

    dispatcher->SetActive(false);
    Press(p);
    Release(p);
    EXPECT_EQ(Take(), Strings{});

    // A press made while switched off does not turn into a release or click after it reopens.
    Press(p);
    // The gate is open again when the release comes, but the press before it was never accepted.
    dispatcher->SetActive(true);
    Release(p);
    EXPECT_EQ(Take(), Strings{});

    // Switched off between press and release: neither release nor click arrives.
    Press(p);
    dispatcher->SetActive(false);
    Release(p);
    dispatcher->SetActive(true);
    // The press was accepted, but switching off drops it for good: opening the gate again brings
    // back neither the up nor the click.
    EXPECT_EQ(Take(), Strings{"Button:down"});

    // Disabling the component alone, with its object active, must close the gate in the same way.
    dispatcher->GetComponent<PointerEventDispatcher>()->SetEnabled(false);
    t.Tap(button);
    EXPECT_EQ(Take(), Strings{});
    dispatcher->GetComponent<PointerEventDispatcher>()->SetEnabled(true);
    t.Tap(button);
    // A full tap works again, so nothing of the dropped presses is left behind.
    EXPECT_EQ(Take(), (Strings{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(PointerTest, AListenerThatClosesTheGateStopsTheEventsStillQueuedThisFrame) {
    GameObject& button = Ui("Button", {0, 0}, {200, 100});
    Listen(button);
    // Stands after the entries made by Listen, so the click is still logged before the gate
    // closes.
    button.GetComponent<PointerEventTrigger>()->triggers.push_back(
        {EventTriggerType::PointerClick, [&](const PointerEventData&) { dispatcher->SetActive(false); }});
    const Vector2 p = Centre(button);
    // Called on the pointer directly, without the fixture's helpers, so that both taps are queued
    // for one and the same frame.
    t.pointer.Press(p);
    t.pointer.Release(p);
    t.pointer.Press(p);
    t.pointer.Release(p);
    t.Frames(1);
    // Only the first tap arrives; the second is dropped although it was queued before the gate
    // closed.
    EXPECT_EQ(Take(), (Strings{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(PointerTest, WithMultiTouchOffASecondFingerDuringATapIsIgnored) {
    GameObject& a = Ui("A", {0, 0}, {200, 100});
    GameObject& b = Ui("B", {0, 400}, {200, 100});
    Listen(a);
    Listen(b);
    t.device.SetMultiTouchEnabled(false);
    Press(Centre(a), 0);
    // Finger 0 is still down, so this press is dropped together with its release.
    Press(Centre(b), 1);
    Release(Centre(b), 1);
    Release(Centre(a), 0);
    EXPECT_EQ(Take(), (Strings{"A:down", "A:up", "A:click"}));
    // The ignored finger is still down when the first lifts: it stays ignored until released.
    Press(Centre(a), 0);
    Press(Centre(b), 1);
    // With finger 0 gone, finger 1 is the only one down, but it must not take over.
    Release(Centre(a), 0);
    Release(Centre(b), 1);
    EXPECT_EQ(Take(), (Strings{"A:down", "A:up", "A:click"}));

    t.device.SetMultiTouchEnabled(true);
    Press(Centre(a), 0);
    Press(Centre(b), 1);
    Release(Centre(b), 1);
    Release(Centre(a), 0);
    // Each finger keeps its own target, so B gets a full click while A is still held.
    EXPECT_EQ(Take(), (Strings{"A:down", "B:down", "B:up", "B:click", "A:up", "A:click"}));
}

TEST(HeadlessPointerTest, TapsAtANamedObjectOrAScreenPointReachItsListeners) {
    // The scene file names its components by type, so these types have to be registered before the
    // scene is loaded.
    RegisterInputComponents();
    RegisterScene2dComponents();
    TempDir content;
    WriteFile(content.Path() / "Scenes/Menu.json", R"({"objects": [
        {"name": "EventSystem", "components": [{"type": "PointerEventDispatcher"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
            {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
                {"name": "Button", "rect": {"anchoredPosition": [0, -500], "size": [300, 120]}, "components": [{"type": "Image"}]}]}]}]})");
    HeadlessHost host(RunBuilder().DataFolder(content.Path()).ContentFolder(content.Path()).Build());
    ASSERT_TRUE(host.LoadScene("Scenes/Menu"));
    ASSERT_EQ(&PointerInput::Current(), &host.pointer());
    GameObject* button = FindObjectByPath(host.world(), "Canvas/Panel/Button");
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    // The listener refers to `clicks`, which therefore has to stay alive while the host can
    // deliver events.
    button->AddComponent<PointerEventTrigger>().triggers.push_back({EventTriggerType::PointerClick, [&](const PointerEventData&) { ++clicks; }});

    host.Tap("Canvas/Panel/Button");
    EXPECT_EQ(clicks, 1);
    // The panel fills the canvas, so the button sits 500 units below the middle: 960 + 500 = 1460.
    EXPECT_EQ(host.ScreenPointOf("Canvas/Panel/Button"), (Vector2{540, 1460}));  // the default screen
    host.Press(Vector2{540, 1460});
    // Still on the button, whose left edge is at 540 - 150 = 390. Nothing above it takes drags, so
    // the shift of 140 pixels remains a click.
    host.Release(Vector2{400, 1470});
    EXPECT_EQ(clicks, 2);
    // Only the panel covers the middle, and it has no image to take a hit.
    host.Tap(Vector2{540, 960});
    EXPECT_EQ(clicks, 2);
    // A path that names no object is an error, unlike a tap at a point where nothing lies.
    EXPECT_THROW(host.Tap("Canvas/Nope"), std::runtime_error);
    EXPECT_THROW(host.Tap("EventSystem"), std::runtime_error);  // not under a canvas, no camera
}

}  // namespace
