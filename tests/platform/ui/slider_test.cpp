// The slider: its value range, the value-changed stream, pressing and dragging with the pointer
// (drags go to the pressed slider even off its rectangle), the fill and handle that show the
// value, and the dispatcher switch.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/pointer_event_trigger.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/components2d.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_controls.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TestWorld;

namespace {

class SliderTest : public ::testing::Test {
protected:
    // The component types are registered before the JSON that names them is instantiated. The
    // subscription comes last, so a value published while the slider loads would not be recorded
    // and each test starts with an empty list of changes.
    SliderTest() {
        RegisterScene2dComponents();
        RegisterUiControlComponents();
        dispatcher = &t.world.CreateObject("EventSystem");
        dispatcher->AddComponent<PointerEventDispatcher>();
        // The default screen and canvas scaler are both 1080x1920, so canvas units are pixels:
        // the track spans x 240..840, y 920..1000.
        t.WriteContent("Slider.json", R"({"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
            "children": [{"name": "Volume", "rect": {"size": [600, 80]}, "components": [{"type": "Image"},
                             {"type": "Slider", "value": 0.5, "fillRect": "#fill", "handleRect": "#handle"}],
                          "children": [{"name": "Fill", "id": "fill", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Image", "raycastTarget": false}]},
                                       {"name": "Handle", "id": "handle", "rect": {"size": [40, 80]}, "components": [{"type": "Image"}]}]}]})");
        GameObject& canvas = t.world.Instantiate("Slider");
        volume = canvas.Find("Volume");
        slider = volume->GetComponent<Slider>();
        slider->OnValueChanged().Subscribe([this](float v) { changes.push_back(v); }).AddTo(*slider);
    }

    // The screen point at a share of the track's width, on its middle line: 0.25 gives x 240 + 600
    // * 0.25 = 390, and y 960 is halfway between 920 and 1000.
    static Vector2 At(float fraction) { return {240 + 600 * fraction, 960}; }

    TestWorld t;
    // Borrowed pointers into the world held by `t`; the fixture frees none of them itself.
    GameObject* dispatcher = nullptr;
    GameObject* volume = nullptr;
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, StartsAtItsAuthoredValueShownByFillAndHandle) {
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(volume->Find("Fill")->transform().Rect().anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(volume->Find("Handle")->transform().Rect().anchorMin.x, 0.5f);
    EXPECT_FLOAT_EQ(volume->Find("Handle")->transform().Rect().anchorMax.x, 0.5f);
}

// Four calls publish three values: the repeated 0.25 is silent, 7 is clamped to 1 and -1 to 0. The
// fill is read after the last call, so its right anchor must have followed down to 0.
TEST_F(SliderTest, SetValueClampsAndPublishesOnlyChanges) {
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    slider->SetValue(7);
    slider->SetValue(-1);
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1, 0}));
    EXPECT_FLOAT_EQ(volume->Find("Fill")->transform().Rect().anchorMax.x, 0);
}

TEST_F(SliderTest, PressJumpsToThePointAndDragFollowsUntilRelease) {
    t.pointer.Press(At(0.25f));
    t.Frames(1);
    // Compared with a tolerance, because the value is worked back from a pixel position in
    // floating point.
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-5);
    t.pointer.Move(At(0.6f));
    t.Frames(1);
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-5);
    t.pointer.Move({2000, 1500});  // far off the track: the pressed slider still follows, clamped
    t.Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    t.pointer.Release({2000, 1500});
    t.pointer.Move(At(0.1f));  // no pointer is down any more
    t.Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    // One entry each for the press, the first move and the clamped move; a fourth would mean that
    // the release or the move after it had published.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], 0.25f, 1e-5);
    EXPECT_NEAR(changes[1], 0.6f, 1e-5);
}

// The handle is 40 wide around x 540 and its Image takes raycasts, unlike the fill's, so the press
// lands on the child. The slider must still reach 0.8 when the pointer gets to x 720.
TEST_F(SliderTest, PressingTheHandleChildMovesTheSliderToo) {
    t.pointer.Press(At(0.5f));
    t.pointer.Move(At(0.8f));
    t.Frames(1);
    EXPECT_NEAR(slider->Value(), 0.8f, 1e-5);
}

TEST_F(SliderTest, NothingMovesWhileTheDispatcherIsOffOrTheSliderIsNotInteractable) {
    dispatcher->SetActive(false);
    t.pointer.Press(At(0.1f));
    t.pointer.Move(At(0.2f));
    t.pointer.Release(At(0.2f));
    // This frame has to run before the dispatcher is switched back on, so that the first gesture
    // meets an inactive dispatcher. The second gesture then tests `interactable` alone.
    t.Frames(1);
    dispatcher->SetActive(true);
    slider->interactable = false;
    t.pointer.Press(At(0.1f));
    t.pointer.Move(At(0.2f));
    t.pointer.Release(At(0.2f));
    t.Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, DragsGoToThePressedObjectAndReleaseStillArrives) {
    std::vector<std::string> events;
    // The authored JSON lists no PointerEventTrigger, yet the object has one by now; the callbacks
    // are added to it.
    auto& trigger = *volume->GetComponent<PointerEventTrigger>();
    trigger.triggers.push_back({EventTriggerType::Drag, [&](const PointerEventData& d) { events.push_back("drag " + std::to_string(int(d.position.x))); }});
    trigger.triggers.push_back({EventTriggerType::PointerUp, [&](const PointerEventData&) { events.push_back("up"); }});
    t.pointer.Press(At(0.5f));
    // The point (100, 100) is off the track on both axes. All three inputs are given before one
    // frame runs, and must still arrive as a drag followed by the release.
    t.pointer.Move({100, 100});
    t.pointer.Release({100, 100});
    t.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"drag 100", "up"}));
}

}  // namespace
