// The press feedback every button shares: the press sound, the punch with its lock on the input
// gate (taps during it reach nothing), a button without animation taking no lock, and the lock
// released when the button dies during its punch.
#include <gtest/gtest.h>

#include "platform/core/log.h"

#include "common/ui/button_builder.h"
#include "platform/core/game_object.h"
#include "tests/common/ui/button_fixture.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::EscapeRoom::UI::Base::ButtonBase;
using Quillon::Common::Scripts::EscapeRoom::UI::Base::ButtonBuilder;
using Quillon::Common::Scripts::EscapeRoom::UI::Base::ButtonDefaultAnimType;

namespace {

// Counts its clicks; with `destroyRoot` its action destroys the root of its hierarchy.
class CountingButton : public ButtonBase {
public:
    int clicks = 0;
    bool destroyRoot = false;

protected:
    void OnStart() override {
        // The base start runs first, so the click listener is added to a button that has already
        // been set up.
        ButtonBase::OnStart();
        AddClickListener([this] {
            ++clicks;
            // The count goes up before the destroy, and the root's hierarchy includes this button,
            // so the action removes the very object whose click is being handled.
            if (destroyRoot) world().Destroy(gameObject().Root());
        });
    }
};

class ButtonTest : public Quillon::Testing::ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        // Registration has to come before MakeButtons, because the content refers to the component
        // as "CountingButton" and sets destroyRoot through the field bound here.
        ButtonBuilder<CountingButton>("CountingButton", "Tests.CountingButton").Field("destroyRoot", &CountingButton::destroyRoot).Register();
    }
    // Two buttons side by side; `fields` are extra fields of the first one.
    void MakeButtons(const std::string& fields) {
        // `fields` is pasted straight after the targetClip value, so a non-empty string must start
        // with a comma, as in `, "_defaultAnimType": "PUNCH1"`, while an empty one still leaves
        // valid JSON. B always punches and has no targetClip. The buttons are 200 wide and 600
        // apart, so a tap on one cannot land on the other.
        GameObject& canvas = Ui("Panel", R"({"name": "A", "rect": {"anchoredPosition": [-300, 0], "size": [200, 100]},
              "components": [{"type": "Image"}, {"type": "CountingButton", "targetClip": "Sounds/Tap")" + fields + R"(}]},
            {"name": "B", "rect": {"anchoredPosition": [300, 0], "size": [200, 100]},
              "components": [{"type": "Image"}, {"type": "CountingButton", "_defaultAnimType": "PUNCH1"}]})");
        a = canvas.Find("A");
        b = canvas.Find("B");
        t.Frames(1);  // the buttons' set-up runs before their first frame
    }
    // The component is dereferenced unchecked, so this is only for A and B while their panel is
    // alive.
    int Clicks(GameObject* o) const { return o->GetComponent<CountingButton>()->clicks; }

    // Null until MakeButtons runs, and dangling once the panel is destroyed.
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

TEST_F(ButtonTest, TwoFastTapsOnAPunchButtonRunTheActionOnceAndOtherButtonsAreRefusedDuringThePunch) {
    MakeButtons(R"(, "_defaultAnimType": "PUNCH1")");
    t.Tap(*a);
    EXPECT_EQ(Clicks(a), 1);
    EXPECT_TRUE(Blocked());
    // The lock is listed under the instance ID of the button's game object, and a single entry
    // shows that one tap takes one lock.
    EXPECT_EQ(input->LockObjectIDs(), (std::vector<int32_t>{a->InstanceId()}));
    t.Tap(*a);
    t.Tap(*b);
    EXPECT_EQ(Clicks(a), 1) << "the second tap within 0.3 s reaches nothing";
    EXPECT_EQ(Clicks(b), 0);
    // B was refused only because of A's punch, so after this wait the same tap on B goes through.
    t.Seconds(0.3);
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(a->transform().LocalScale(), Vector3::One()) << "the punch ends exactly on the resting scale";
    t.Tap(*b);
    EXPECT_EQ(Clicks(b), 1);
}

TEST_F(ButtonTest, ThePunchSquashesAndStretchesAroundTheRestingScale) {
    MakeButtons(R"(, "_defaultAnimType": "PUNCH1")");
    t.Tap(*a);
    // Both start at the resting scale of 1, so x has to shrink and y has to grow for the checks
    // below to hold.
    float narrowest = 1, tallest = 1;
    // The extremes are sampled once per frame and a frame may fall beside the true peak, hence the
    // tolerances of 0.02 and 0.04.
    for (int i = 0; i < 18; ++i) {
        t.Frames(1);
        narrowest = std::min(narrowest, a->transform().LocalScale().x);
        tallest = std::max(tallest, a->transform().LocalScale().y);
    }
    EXPECT_NEAR(narrowest, 0.9f, 0.02f);
    EXPECT_NEAR(tallest, 1.2f, 0.04f);
}

TEST_F(ButtonTest, AButtonWithoutAnimationTakesNoLockAndRunsOnEveryTap) {
    MakeButtons("");
    // There is no wait between the taps, so a lock left by any of them would swallow the next and
    // the count would stay below 3.
    for (int i = 0; i < 3; ++i) t.Tap(*a);
    EXPECT_EQ(Clicks(a), 3);
    EXPECT_TRUE(input->LockObjectIDs().empty());
    EXPECT_EQ(a->transform().LocalScale(), Vector3::One());
}

TEST_F(ButtonTest, EachClickPlaysThePressSoundAsAOneShotAndAnAbsentClipIsSilent) {
    MakeButtons("");
    t.Tap(*a);
    t.Tap(*a);
    // The clip is listed twice because the second one-shot sounds alongside the first instead of
    // replacing it.
    EXPECT_EQ(Sounding(audio->SESource), (std::vector<std::string>{"Sounds/Tap", "Sounds/Tap"}));
    // A's sounds must have ended before B is tapped, otherwise the empty list below would say
    // nothing about B.
    t.Seconds(0.3);
    t.Tap(*b);  // no press clip: silent, but it punches and acts
    EXPECT_TRUE(Sounding(audio->SESource).empty());
    EXPECT_EQ(Clicks(b), 1);
    EXPECT_TRUE(Blocked());
}

TEST_F(ButtonTest, AButtonThatDestroysItsOwnPanelDuringThePunchLeavesNoLock) {
    MakeButtons(R"(, "_defaultAnimType": "PUNCH1", "destroyRoot": true)");
    t.Tap(*a);
    t.Frames(1);
    // A went with the panel, so from here on only the input manager is examined and `a` is not
    // used again.
    EXPECT_EQ(t.world.FindByName("Panel"), nullptr);
    EXPECT_TRUE(input->LockObjectIDs().empty());
    EXPECT_FALSE(Blocked());
}

TEST_F(ButtonTest, AnAnimationTypeOutsideTheEnumerationIsAnError) {
    MakeButtons("");
    // The value is set on the live component, not in the content, so the fault arises when the tap
    // starts the animation.
    a->GetComponent<CountingButton>()->_defaultAnimType = static_cast<ButtonDefaultAnimType>(7);
    Quillon::Platform::LogCapture log;
    t.Tap(*a);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, Quillon::Platform::LogLevel::Error);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means the
    // line begins with this prefix.
    EXPECT_EQ(log.Lines().back().text.rfind("Error in a pointer handler of " + a->Path() + ": ", 0), 0u) << log.Lines().back().text;
}

TEST_F(ButtonTest, TheContentNamesTheAnimationTypeByNameOrNumber) {
    MakeButtons(R"(, "_defaultAnimType": 1)");
    EXPECT_EQ(a->GetComponent<CountingButton>()->_defaultAnimType, ButtonDefaultAnimType::PUNCH1);
}

}  // namespace
