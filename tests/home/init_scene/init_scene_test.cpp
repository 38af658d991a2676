// The start-up scene: the first language chosen from the device's and confirmed on the
// first-language canvas (saved, reported, then the home scene after the canvas has hidden), and a
// later start that applies the saved language and opens the home scene at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/language/language_manager.h"
#include "common/tween/tween_setting.h"
#include "home/init_scene/init_scene_manager.h"
#include "platform/input/pointer_event_trigger.h"
#include "platform/localisation/localised_text.h"
#include "tests/common/ui/button_fixture.h"

namespace {

using namespace Quillon;
using Common::Scripts::LanguageManager;

class InitSceneTest : public Testing::ButtonFixture {
protected:
    // The component types are registered and the templates written before Start() instantiates
    // anything, since the templates refer to those types by name.
    void SetUp() override {
        ButtonFixture::SetUp();
        Common::Scripts::Tween::RegisterTweenComponents();
        Platform::RegisterLocalisationComponents();
        Home::Scripts::InitScene::RegisterInitSceneComponents();
        // Hindi needs a file too: no device language in these tests leads to it, but the player's
        // pick and a saved choice do.
        for (const char* language : {"English", "Japanese", "Korean", "Portuguese", "Spanish", "Hindi"})
            t.WriteContent(std::string("Localisation/") + language + ".json", R"({"app/ok": "OK"})");
        t.WriteContent("Home.json", R"({"objects": [{"name": "HomeScreen", "components": []}]})");
        // The canvas is authored inactive, so finding it active later shows that the start-up code
        // opened it. The Confirm button's ToHomeScene points at Body, whose fade from 1 to 0 takes
        // 0.2 seconds; the waits in the confirming test are measured against that.
        t.WriteContent("Startup.json", R"({"name": "Startup", "components": [{"type": "InitSceneManager", "firstLanguageCanvas": "#canvas"}],
            "children": [{"name": "FirstLanguageCanvas", "id": "canvas", "active": false, "rect": {}, "components": [{"type": "Canvas"}],
              "children": [{"name": "Body", "id": "body", "rect": {}, "components": [{"type": "CanvasGroup"}, {"type": "TweenSetting",
                  "_useTranType": "RECT_TRAN", "_useCanvasGroupForFade": true, "_useHidingTweenType": ["FADE"], "_hidingDurationForFade": 0.2,
                  "_hidingLoopsForFade": 1, "_hidingFadeFromAlphaValue": 1, "_hidingFadeToAlphaValue": 0}],
                "children": [{"name": "Confirm", "rect": {"size": [300, 100]}, "components": [{"type": "Image"},
                  {"type": "ToHomeScene", "tweenSetting": "#body"}]}]}]}]})");
        // Subscribed before any start, so a choice made in the very first frames is counted too.
        published = LanguageManager::OnLanguageChanged().Subscribe([this](Common::Scripts::Types::LanguageType) { ++publications; });
    }

    // The three frames leave time for the language to be chosen and, on a later start, for the
    // home scene to open.
    Platform::GameObject& Start() {
        Platform::GameObject& startup = t.world.Instantiate("Startup");
        t.Frames(3);
        return startup;
    }
    bool AtHome() const { return t.world.FindByName("HomeScreen") != nullptr; }
    // The fallback is no language name, so it tells a key that was never saved from a saved one.
    std::string Saved(const std::string& key) const { return t.save->Load<std::string>(key, "(none)"); }

    Platform::Subscription published;
    int publications = 0;
};

TEST_F(InitSceneTest, AFirstStartTakesTheDeviceLanguageWhenItIsOneOfFourAndEnglishOtherwise) {
    struct Case {
        const char* device;
        const char* language;
    };
    // "hi" gives English although Hindi can be picked by hand. The store still holds the previous
    // case's language, so "ja" starts with "Korean" saved, but that is ignored as long as
    // DoSelectedLanguage is unset.
    for (const Case& c : {Case{"ko", "Korean"}, {"ja", "Japanese"}, {"pt", "Portuguese"}, {"es", "Spanish"}, {"fr", "English"}, {"hi", "English"},
                          {"en", "English"}}) {
        t.device.SetSystemLanguage(c.device);
        Platform::GameObject& startup = Start();
        EXPECT_EQ(t.localisation.CurrentLanguage(), c.language) << c.device;
        EXPECT_EQ(Saved("SelectedLanguage"), c.language) << c.device;
        EXPECT_TRUE(startup.Find("FirstLanguageCanvas")->ActiveSelf()) << c.device;
        EXPECT_FALSE(AtHome());
        t.world.Destroy(startup);
        t.Frames(1);
    }
    // One for each of the seven cases: "hi" and "en" choose English again after "fr" and are still
    // announced.
    EXPECT_EQ(publications, 7) << "each choice is announced";
    EXPECT_FALSE(t.save->Load<bool>("DoSelectedLanguage", false)) << "nothing is confirmed until the player confirms";
}

TEST_F(InitSceneTest, ConfirmingSavesAndReportsTheLanguageThenOpensHomeOnceTheCanvasHasHidden) {
    t.device.SetSystemLanguage("ko");
    Platform::GameObject& startup = Start();
    // Hindi differs from the device's Korean, so the event and the saved value below can only come
    // from the player's pick.
    LanguageManager::ChangeLanguage(Common::Scripts::Types::LanguageType::Hindi);  // the player picks another one
    startup.Find("FirstLanguageCanvas/Body/Confirm")->GetComponent<Platform::PointerEventTrigger>()->Invoke(Platform::EventTriggerType::PointerClick, {});

    // No frame has run since the tap: the flag is saved and the event sent within the click
    // itself, without waiting for the fade.
    EXPECT_TRUE(t.save->Load<bool>("DoSelectedLanguage", false));
    const auto events = t.analytics.RecordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "selectFirstLanguage");
    EXPECT_EQ(events[0].parameters, (Platform::AnalyticsParameters{{"language", std::string("Hindi")}}));
    t.Frames(2);
    EXPECT_FALSE(AtHome()) << "the canvas hides first";
    // Twice the length of the fade, which leaves time for the home scene to open after it.
    t.Seconds(0.4);
    EXPECT_TRUE(AtHome());
    EXPECT_EQ(Saved("SelectedLanguage"), "Hindi");
}

// One case per test: the save store keeps what an earlier case saved.
class LaterStartTest : public InitSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LaterStartTest, TheSavedLanguageIsAppliedQuietlyAndHomeOpensAtOnce) {
    const char* saved = GetParam();  // nullptr: nothing saved, which reads as Japanese
    t.save->Save("DoSelectedLanguage", true);
    if (saved) t.save->Save("SelectedLanguage", std::string(saved));
    // Korean differs from the expected language when Hindi or nothing is saved, so using the
    // device's language would show. With Korean saved it would not, and the count of announcements
    // has to tell the two apart.
    t.device.SetSystemLanguage("ko");
    Start();
    EXPECT_EQ(t.localisation.CurrentLanguage(), saved ? saved : "Japanese");
    EXPECT_TRUE(AtHome());
    EXPECT_EQ(publications, 0) << "nothing is announced";
    // Japanese stands in for the missing value only when it is read; the key itself stays unsaved.
    EXPECT_EQ(Saved("SelectedLanguage"), saved ? saved : "(none)") << "nothing is saved";
}

INSTANTIATE_TEST_SUITE_P(SavedOrNot, LaterStartTest, ::testing::Values("Hindi", "Korean", nullptr));

}  // namespace
