// The small UI helpers: delayed scripted events, the text setter, and the screen fitting of
// cameras and canvases.
#include <gtest/gtest.h>

#include "platform/core/log.h"

#include "common/ui/camera_init.h"
#include "common/ui/canvas_init.h"
#include "common/ui/loading_anim.h"
#include "common/ui/loading_panel.h"
#include "common/ui/register_ui.h"
#include "common/ui/script_event_timer.h"
#include "common/ui/text_setter.h"
#include "platform/device/headless_device.h"
#include "platform/scene2d/components2d.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::Script::ScriptEventTimer;
using Quillon::Testing::TestWorld;

namespace {

class UiHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types must be known before a test instantiates content that names them.
        RegisterScene2dComponents();
        Quillon::Common::Scripts::UI::RegisterUiComponents();
        subscription = t.world.ScriptEvents().Subscribe([this](const ScriptEvent& e) {
            // Each event becomes "target:name", for example "Door:OpenDoor". An event without a
            // target is recorded with "?", so it still shows up in the list.
            received.push_back((e.target ? e.target->Name() : std::string("?")) + ":" + e.name);
        });
    }
    // The handler captures the fixture, so it is unsubscribed while `received` still exists.
    void TearDown() override { subscription.Dispose(); }

    TestWorld t;
    // A reference into `t`, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    HeadlessDevice& device = t.device;
    Subscription subscription;
    std::vector<std::string> received;
};

using Strings = std::vector<std::string>;

TEST_F(UiHelpersTest, ScriptEventTimerSendsOnceAfterTheWait) {
    GameObject& receiver = t.world.CreateObject("Door");
    GameObject& owner = t.world.CreateObject("Script");
    // The receiver is the target of the event, while the owner is the object whose life the timer
    // depends on.
    ScriptEventTimer::WaitSecond("OpenDoor", receiver, 0.5f, owner);
    // Just short of the 0.5 s wait; the next 0.1 s brings the total to 0.55 s and crosses it.
    t.Seconds(0.45);
    EXPECT_TRUE(received.empty());
    t.Seconds(0.1);
    EXPECT_EQ(received, (Strings{"Door:OpenDoor"}));
    t.Seconds(2);
    EXPECT_EQ(received.size(), 1u) << "one-shot";
}

TEST_F(UiHelpersTest, ScriptEventTimerWhoseObjectDiesFirstSendsNothing) {
    GameObject& receiver = t.world.CreateObject("Door");
    GameObject& owner = t.world.CreateObject("Script");
    ScriptEventTimer::WaitSecond("OpenDoor", receiver, 0.5f, owner);
    // The timer is already counting when its owner goes, so this covers stopping a wait in
    // progress.
    t.Frames(2);
    t.world.Destroy(owner);
    t.Seconds(1);
    EXPECT_TRUE(received.empty());
}

TEST_F(UiHelpersTest, ScriptEventTimerWithAGoneReceiverSendsNothing) {
    GameObject& receiver = t.world.CreateObject("Door");
    GameObject& owner = t.world.CreateObject("Script");
    ScriptEventTimer::WaitSecond("OpenDoor", receiver, 0.5f, owner);
    // The owner lives on, so the wait itself is not cut short. An event sent without a target
    // would appear as "?:OpenDoor", so the empty list means that nothing was sent at all.
    t.world.Destroy(receiver);
    t.Seconds(1);
    EXPECT_TRUE(received.empty());
}

TEST_F(UiHelpersTest, TextSetterWritesItsTextWhenCreated) {
    // The label starts with a different text, so the check can pass only if the setter has
    // overwritten it.
    t.WriteContent("Label.json", R"({"name": "Label", "rect": {},
        "components": [{"type": "TextLabel", "text": "old"}, {"type": "TextSetter", "_text": "ようこそ"}]})");
    GameObject& label = t.world.Instantiate("Label");
    EXPECT_EQ(label.GetComponent<TextLabel>()->text, "ようこそ") << "set at creation, before the first frame";
}

TEST_F(UiHelpersTest, TextSetterWithoutALabelIsAnAuthoringFault) {
    t.WriteContent("Bare.json", R"({"name": "Bare", "components": [{"type": "TextSetter", "_text": "x"}]})");
    // The capture must exist before Instantiate, because the error is logged while the object is
    // being created.
    Quillon::Platform::LogCapture log;
    // Instantiate returns normally: the fault in OnCreated is reported in the log and does not
    // reach the caller as an exception.
    t.world.Instantiate("Bare");
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, Quillon::Platform::LogLevel::Error);
    EXPECT_EQ(log.Lines().back().text.rfind("Error in OnCreated of Bare: ", 0), 0u) << log.Lines().back().text;
}

// `expected` is in fractions of the screen, with 0 to 1 covering its full width or height, and
// `what` names the failing case in the test output.
struct AspectCase {
    const char* what;
    float screenWidth, screenHeight;
    Rect expected;
};

class AspectViewportTest : public ::testing::TestWithParam<AspectCase> {};

TEST_P(AspectViewportTest, LetterboxesOrPillarboxesToTheTarget) {
    const AspectCase& c = GetParam();
    // With a = (width / height) / (9 / 16), a below 1 keeps the full width and gives height a.
    // Above 1 it keeps the full height and gives width 1 / a. The rest is split evenly between the
    // two sides. For 768x1024, a = 0.75 / 0.5625 = 1.3333, so the width is 0.75 and x is (1 -
    // 0.75) / 2 = 0.125.
    const Rect r = Quillon::Common::Scripts::Camera::AspectViewport(c.screenWidth, c.screenHeight, 9, 16);
    EXPECT_NEAR(r.x, c.expected.x, 1e-4) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-4) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 1e-4) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 1e-4) << c.what;
}

// 1080x2340: a = (1080/2340) / (9/16) = 0.820513, bars of 0.089744 above and below.
INSTANTIATE_TEST_SUITE_P(Screens, AspectViewportTest,
                         ::testing::Values(AspectCase{"tall phone 1080x2340", 1080, 2340, {0, 0.0897436f, 1, 0.8205128f}},
                                           AspectCase{"tablet 768x1024", 768, 1024, {0.125f, 0, 0.75f, 1}},
                                           AspectCase{"exactly 9:16", 1080, 1920, {0, 0, 1, 1}},
                                           AspectCase{"landscape 1920x1080", 1920, 1080, {0.341797f, 0, 0.316406f, 1}}));

TEST(CanvasMatch, WiderThanNineBySixteenMatchesHeightElseWidth) {
    using Quillon::Common::Scripts::UI::MatchForSafeArea;
    // The limit itself counts as not wider: 1080 / 1920 is exactly 0.5625 and gives 0. One pixel
    // less height makes the ratio about 0.5628 and switches the result to 1, with no blending in
    // between.
    EXPECT_EQ(MatchForSafeArea({0, 0, 1080, 1920}), 0.0f) << "exactly 9:16 matches width";
    EXPECT_EQ(MatchForSafeArea({0, 0, 1080, 1919}), 1.0f);
    // 1080 / 2200 is about 0.49, narrower than 9:16, while 768 / 1024 in the next line is 0.75 and
    // therefore wider.
    EXPECT_EQ(MatchForSafeArea({0, 0, 1080, 2200}), 0.0f);
    EXPECT_EQ(MatchForSafeArea({0, 0, 768, 1024}), 1.0f);
}

}  // namespace

namespace {

using Quillon::Common::Scripts::EscapeRoom::UI::Common::LoadingPanel;

TEST_F(UiHelpersTest, LoadingPanelSurvivesTheSceneChangeItCoversAndASecondCopyRemovesItself) {
    t.WriteContent("Loading.json", R"({"name": "Loading", "tag": "LoadingPanel", "components": [{"type": "LoadingPanel"}]})");
    t.WriteContent("Next.json", R"({"objects": [{"name": "Manager"}]})");
    GameObject& first = t.world.Instantiate("Loading");
    t.Frames(1);
    t.world.LoadScene("Next");
    t.Frames(1);
    // Comparing addresses shows that the same object came through the load, not a new one with the
    // same tag.
    ASSERT_EQ(t.world.FindWithTag("LoadingPanel"), &first);
    EXPECT_EQ(LoadingPanel::Instance(), first.GetComponent<LoadingPanel>());

    // The result is not kept, because this copy destroys itself and a reference to it would
    // dangle.
    t.world.Instantiate("Loading");
    t.Frames(2);
    EXPECT_EQ(t.world.FindGameObjectsWithTag("LoadingPanel").size(), 1u);

    // Once the first panel is gone, a new one must be accepted as the instance and not be taken
    // for a duplicate that removes itself.
    t.world.Destroy(first);
    t.Frames(1);
    GameObject& later = t.world.Instantiate("Loading");
    t.Frames(1);
    EXPECT_EQ(LoadingPanel::Instance(), later.GetComponent<LoadingPanel>()) << "a later scene change gets its own panel";
}

}  // namespace

namespace {

TEST_F(UiHelpersTest, CameraInitFitsAtCreationAndFollowsScreenChangesOnTheNextFrame) {
    t.WriteContent("Cam.json", R"({"name": "Cam", "components": [{"type": "Camera"}, {"type": "CameraInit"}]})");
    // The size must be set before Instantiate, because the camera is fitted at creation.
    device.SetScreenSize(768, 1024);
    GameObject& cam = t.world.Instantiate("Cam");
    auto* camera = cam.GetComponent<Camera>();
    auto* init = cam.GetComponent<Quillon::Common::Scripts::Camera::CameraInit>();
    EXPECT_NEAR(camera->viewportRect.x, 0.125f, 1e-5) << "fitted when created";
    EXPECT_NEAR(camera->viewportRect.width, 0.75f, 1e-5);

    // This frame must come before the marker is set below, since it records the size that later
    // frames are compared with.
    t.Frames(1);
    EXPECT_EQ(init->lastScreenSize.width, 768) << "the first frame always records the size";

    camera->viewportRect = {0, 0, 1, 1};  // a marker: an unchanged screen must not recompute
    t.Frames(1);
    EXPECT_EQ(camera->viewportRect, (Rect{0, 0, 1, 1}));

    device.SetScreenSize(1080, 2340);
    t.Frames(1);
    // The new size is recorded along with the new viewport, so the next unchanged frame has
    // nothing to do. For 1080x2340 the height is 0.8205 and y is half of the remaining 0.1795.
    EXPECT_EQ(init->lastScreenSize.height, 2340);
    EXPECT_NEAR(camera->viewportRect.y, 0.0897436f, 1e-5);
    EXPECT_NEAR(camera->viewportRect.height, 0.8205128f, 1e-5);
}

TEST_F(UiHelpersTest, CanvasInitMatchesWidthAtExactlyNineBySixteenAndHeightWhenWider) {
    // The scaler starts at 0.5, a value that neither case expects, so 0 and 1 can only come from
    // CanvasInit.
    t.WriteContent("Canvas.json", R"({"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"},
        {"type": "CanvasScaler", "matchWidthOrHeight": 0.5}, {"type": "CanvasInit"}]})");
    // The inner braces are the safe area: 1080x1920 is exactly 9:16 and gives 0, while 1536x2048
    // below has a ratio of 0.75 and gives 1.
    device.SetScreen({1080, 2400, {0, 100, 1080, 1920}});
    EXPECT_EQ(t.world.Instantiate("Canvas").GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.0f);
    device.SetScreen({1536, 2048, {0, 0, 1536, 2048}});
    // A second canvas is created because the match is checked right after creation, without a
    // frame in between.
    EXPECT_EQ(t.world.Instantiate("Canvas").GetComponent<CanvasScaler>()->matchWidthOrHeight, 1.0f);
}

}  // namespace

namespace {

TEST_F(UiHelpersTest, LoadingAnimMovesToItsTargetAndBackForAsLongAsTheObjectLives) {
    t.WriteContent("Dot.json", R"({"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
        "children": [{"name": "Dot", "rect": {"anchoredPosition": [10, 0]}, "components": [{"type": "LoadingAnim", "_toMove": [-90, 0, 0], "_animTime": 0.5}]}]})");
    // Instantiate takes the content name "Dot" but returns the root called "Canvas"; the animated
    // object is the child found below it.
    GameObject& dot = *t.world.Instantiate("Dot").Find("Dot");
    t.Frames(1);  // the loop starts before the first frame
    t.Seconds(0.5);
    // The dot starts at x = 10 and reaches the target of -90 after one 0.5 s leg; the tolerance of
    // 1 allows for the frame not falling exactly on the turn.
    EXPECT_NEAR(dot.transform().AnchoredPosition().x, -90, 1);
    // Starting from the target position, the maximum rises only if the dot really travels back.
    float highest = -90;
    for (int i = 0; i < 32; ++i) {
        t.Frames(1);
        highest = std::max(highest, dot.transform().AnchoredPosition().x);
    }
    EXPECT_NEAR(highest, 10, 1.5) << "yoyo: back to the start";
    // About half of a 0.5 s leg, so the dot must be clearly between its two ends, which a finished
    // animation would not be.
    t.Seconds(0.25);
    const float midway = dot.transform().AnchoredPosition().x;
    EXPECT_LT(midway, 0) << "and out again: it never stops";
    EXPECT_GT(midway, -90);
    // Destroyed in the middle of a leg, so the loop has to end with its object. `dot` must not be
    // used after this.
    t.world.Destroy(dot);
    t.Frames(2);  // nothing is left animating a destroyed object
}

}  // namespace
