// How buttons open and close dialogs: the patterns O, OS, H, HR, HG, D, L and U, the close
// button of a dialog, the social-link buttons, the loading-screen protocol, and the authoring
// faults those patterns refuse.
#include <gtest/gtest.h>

#include "platform/core/log.h"

#include "common/tween/tween_setting.h"
#include "common/ui/close_canvas_button.h"
#include "common/ui/dialog_patterns.h"
#include "common/ui/loading_panel.h"
#include "platform/settings/deployment_settings.h"
#include "tests/common/ui/button_fixture.h"

using namespace Quillon::Platform;
namespace Patterns = Quillon::Common::Scripts::EscapeRoom::UI::Base::DialogPatterns;
using Quillon::Common::Scripts::Tween::TweenSetting;

namespace {

// A dialog body that scales in over 0.2 s (on its own when `autoStart`) and out over 0.2 s.
std::string Body(bool autoStart, const std::string& extraChildren = "") {
    // The autoStart flag is pasted in as a bare JSON boolean. `extraChildren` is either empty or a
    // comma-separated list of JSON objects. The id "body" lets other components in the same
    // content refer to this object as "#body".
    return R"({"name": "Body", "id": "body", "rect": {"size": [800, 600]}, "components": [{"type": "Image"},
        {"type": "TweenSetting", "_useTranType": "RECT_TRAN", "_doAutoStartShowing": )" + std::string(autoStart ? "true" : "false") + R"(,
         "_useShowingTweenType": "SCALE", "_showingDurationForScale": 0.2, "_showingScaleFromVector3": [0, 0, 0], "_showingScaleToVector3": [1, 1, 1],
         "_useHidingTweenType": "SCALE", "_hidingDurationForScale": 0.2, "_hidingScaleFromVector3": [1, 1, 1], "_hidingScaleToVector3": [0, 0, 0]}],
        "children": [)" + extraChildren + "]}";
}

// The body is the only child of the canvas root, which is what lets BodyScale find it as child 0.
std::string Dialog(const std::string& name, bool autoStart, const std::string& bodyChildren = "") {
    return R"({"name": ")" + name + R"(", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [)" +
           Body(autoStart, bodyChildren) + "]}";
}

class DialogPatternsTest : public Quillon::Testing::ButtonFixture {
protected:
    // `configureRun` is handed down through the constructors because it concerns the run itself; a
    // derived fixture such as SocialButtonsTest uses it to supply settings.
    explicit DialogPatternsTest(const std::function<void(RunBuilder&)>& configureRun = {}) : ButtonFixture(configureRun) {}
    void SetUp() override {
        ButtonFixture::SetUp();
        // Both dialogs contain a TweenSetting, so its type has to be registered before any test
        // opens one.
        Quillon::Common::Scripts::Tween::RegisterTweenComponents();
        t.WriteContent("Dialogs/Auto.json", Dialog("Auto", true));
        t.WriteContent("Dialogs/Manual.json", Dialog("Manual", false));
    }
    static AssetRef<Template> Address(const std::string& a) { return {a}; }
    // Valid only for a dialog whose first child is the body; the root itself is not what scales.
    Vector3 BodyScale(GameObject& root) const { return root.Child(0).transform().LocalScale(); }
};

TEST_F(DialogPatternsTest, OpenLetsTheDialogShowItselfAndOpenAndShowStartsItsBody) {
    GameObject& o = Patterns::Open(t.world, Address("Dialogs/Auto"));
    // The body of Manual does not start by itself, so the showing of this dialog depends on the
    // call.
    GameObject& os = Patterns::OpenAndShow(t.world, Address("Dialogs/Manual"));
    EXPECT_EQ(o.Parent(), nullptr) << "a new root";
    // No frame has run since Open, so a zero scale here means the dialog never appears at full
    // size before its tween starts.
    EXPECT_EQ(BodyScale(o), (Vector3{0, 0, 0})) << "in its pre-show pose from creation";
    EXPECT_TRUE(Blocked()) << "showing holds input";
    // The showing takes 0.2 s, so 0.3 s leaves a margin for the tween to finish and give up its
    // hold on input.
    t.Seconds(0.3);
    EXPECT_EQ(BodyScale(o), Vector3::One());
    EXPECT_EQ(BodyScale(os), Vector3::One());
    EXPECT_FALSE(Blocked());
}

TEST_F(DialogPatternsTest, HideRootAndHideGrandparentAndDestroyRootRemoveTheWholeDialog) {
    GameObject& h = Patterns::Open(t.world, Address("Dialogs/Auto"));
    t.Seconds(0.3);
    // A plain object without any button component is enough, since the patterns go by the position
    // of the object in the hierarchy.
    GameObject& button = t.world.CreateObject("Button", &h.Child(0));
    Patterns::HideRoot(button);
    // Halfway through the 0.2 s hiding: input is held and the dialog still exists. The next wait
    // brings the total to 0.3 s, past the end.
    t.Seconds(0.1);
    EXPECT_TRUE(Blocked());
    EXPECT_NE(t.world.FindByName("Auto"), nullptr) << "destroyed only when the hiding completes";
    t.Seconds(0.2);
    EXPECT_EQ(t.world.FindByName("Auto"), nullptr);
    EXPECT_FALSE(Blocked());

    // HG: the button's grandparent carries the TweenSetting and is what goes.
    GameObject& menu = Patterns::Open(t.world, Address("Dialogs/Auto"));
    t.Seconds(0.3);
    // The chain is Button, Row, Body, Auto, so the grandparent of the button is the body, while
    // its root is the whole dialog. This is where HideGrandparent and HideRoot differ.
    GameObject& row = t.world.CreateObject("Row", &menu.Child(0));
    GameObject& inRow = t.world.CreateObject("Button", &row);
    Patterns::HideGrandparent(inRow);
    t.Seconds(0.3);
    // `menu` is still a valid reference here because only the body below it was removed.
    EXPECT_EQ(menu.ChildCount(), 0u) << "the grandparent is gone";
    EXPECT_NE(t.world.FindByName("Auto"), nullptr) << "its parent stays";

    GameObject& d = Patterns::Open(t.world, Address("Dialogs/Manual"));
    Patterns::DestroyRoot(t.world.CreateObject("Button", &d.Child(0)));
    // A single frame is far shorter than the 0.2 s hiding tween, so the dialog can be gone by now
    // only if no tween was played.
    t.Frames(1);
    EXPECT_EQ(t.world.FindByName("Manual"), nullptr) << "at once, without tweens";
}

TEST_F(DialogPatternsTest, APunchingCloseButtonThatDestroysItsDialogLeavesNoLock) {
    // The close button is a child of the body that it hides, so when the hiding completes the
    // button is destroyed along with the dialog.
    t.WriteContent("Dialogs/Closable.json", Dialog("Closable", true, R"({"name": "Close", "rect": {"size": [100, 100]},
        "components": [{"type": "Image"}, {"type": "CloseCanvasButton", "deleteTargetTweenSetting": "#body", "targetClip": "Sounds/Tap", "_defaultAnimType": "PUNCH1"}]})"));
    GameObject& dialog = Patterns::Open(t.world, Address("Dialogs/Closable"));
    t.Seconds(0.3);
    // Showing holds the input gate, so a tap made too early would be refused and the rest of the
    // test would prove nothing.
    ASSERT_FALSE(Blocked());
    t.Tap(*dialog.Find("Body/Close"));
    EXPECT_TRUE(Blocked());
    // The tap starts a 0.3 s punch and a 0.2 s hiding together. At 0.1 s both are still running.
    // The hiding ends first and destroys the button in mid-punch, so the punch lock has to be
    // released by the button's destruction, not by the end of its animation.
    t.Seconds(0.1);
    EXPECT_NE(t.world.FindByName("Closable"), nullptr);
    t.Seconds(0.2);
    EXPECT_EQ(t.world.FindByName("Closable"), nullptr);
    EXPECT_TRUE(input->LockObjectIDs().empty()) << "neither the punch nor the hiding left its lock";
    EXPECT_FALSE(Blocked());
}

TEST_F(DialogPatternsTest, TheLoadingScreenCoversTheSceneChangeAndTheArrivingSceneHidesIt) {
    // The tag is how the panel is found after the scene change. Its body does not start by itself,
    // so ShowLoadingThenLoadScene has to start the showing.
    t.WriteContent("Loading.json", R"({"name": "Loading", "tag": "LoadingPanel", "rect": {}, "components": [{"type": "Canvas"}, {"type": "LoadingPanel"}],
        "children": [)" + Body(false) + "]}");
    t.WriteContent("Scenes/Next.json", R"({"objects": [{"name": "NextManager"}]})");
    Patterns::ShowLoadingThenLoadScene(t.world, Address("Loading"), "Scenes/Next");
    // Half of the 0.2 s showing has passed, so the load must not have happened yet. The next wait
    // takes the total to 0.3 s, past the end of the showing.
    t.Seconds(0.1);
    EXPECT_EQ(t.world.FindByName("NextManager"), nullptr) << "the scene loads once the loading screen is up";
    t.Seconds(0.2);
    ASSERT_NE(t.world.FindByName("NextManager"), nullptr);
    ASSERT_NE(t.world.FindWithTag("LoadingPanel"), nullptr) << "the loading screen survived the load";

    bool hidden = false;
    // The return value says whether a panel was found, and the callback runs when the hiding has
    // finished.
    EXPECT_TRUE(Patterns::HideLoadingPanel(t.world, [&] { hidden = true; }));
    t.Seconds(0.3);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(t.world.FindWithTag("LoadingPanel"), nullptr);
    // This callback would set `hidden` back to false, so the flag staying true shows that the
    // callback is not run when there is no panel.
    EXPECT_FALSE(Patterns::HideLoadingPanel(t.world, [&] { hidden = false; })) << "no loading screen: nothing to do";
    EXPECT_TRUE(hidden);
}

class SocialButtonsTest : public DialogPatternsTest {
protected:
    // The links go in through the constructor because settings belong to the run builder, which
    // SetUp does not have.
    SocialButtonsTest()
        : DialogPatternsTest([](RunBuilder& run) {
              DeploymentSettings settings;
              settings.links.lineUrl = "https://line.example/friend";
              settings.links.instagramUrl = "https://instagram.example/app";
              settings.links.twitterUrl = "https://twitter.example/maker";
              run.Settings(settings);
          }) {}
};

TEST_F(SocialButtonsTest, SocialButtonsOpenTheirDeploymentLinksThroughTheDevice) {
    GameObject& canvas = Ui("Social", R"({"name": "Line", "rect": {"anchoredPosition": [-300, 0]}, "components": [{"type": "Image"}, {"type": "LineButton"}]},
        {"name": "Instagram", "rect": {"anchoredPosition": [0, 0]}, "components": [{"type": "Image"}, {"type": "InstagramButton"}]},
        {"name": "Twitter", "rect": {"anchoredPosition": [300, 0]}, "components": [{"type": "Image"}, {"type": "TwitterButton"}]})");
    t.Frames(1);
    // The tap order differs from the order in the content, so the recorded list shows that each
    // button opens its own link.
    for (const char* name : {"Twitter", "Line", "Instagram"}) t.Tap(*canvas.Find(name));
    EXPECT_EQ(t.device.OpenedUrls(), (std::vector<std::string>{"https://twitter.example/maker", "https://line.example/friend", "https://instagram.example/app"}));
}

TEST_F(DialogPatternsTest, MissingTweenSettingsAreAuthoringFaults) {
    GameObject& bare = t.world.CreateObject("Bare");
    // The hierarchy is Bare, Body, Button with no TweenSetting anywhere. The names do not matter,
    // so an object called "Body" is refused all the same.
    GameObject& button = t.world.CreateObject("Button", &t.world.CreateObject("Body", &bare));
    EXPECT_THROW(Patterns::HideRoot(button), std::logic_error);
    EXPECT_THROW(Patterns::HideGrandparent(button), std::logic_error);
    EXPECT_THROW(Patterns::OpenAndShow(t.world, Address("")), std::logic_error);

    // This close button has no deleteTargetTweenSetting. The fault surfaces on the tap and, unlike
    // the direct calls above, ends up as an error in the log, not as an exception in the test.
    GameObject& canvas = Ui("Broken", R"({"name": "Close", "rect": {}, "components": [{"type": "Image"}, {"type": "CloseCanvasButton"}]})");
    t.Frames(1);
    Quillon::Platform::LogCapture log;
    t.Tap(*canvas.Find("Close"));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, Quillon::Platform::LogLevel::Error);
    // Only the end of the object's path and the colon after it are looked for, so the check does
    // not depend on the rest of the wording.
    EXPECT_NE(log.Lines().back().text.find("Close: "), std::string::npos) << log.Lines().back().text;
}

}  // namespace
