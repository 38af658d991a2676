// The test room's own scenes around its main scene: the title that starts it, the menu that
// leaves for the title or resets the room, the clear scene and its record, and what the player
// sees when a scene cannot be opened.
#include <cmath>

#include "common/escape_room/scene_managers/clear_room.h"
#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/title/playing_time_viewer.h"
#include "common/ui/dialog_patterns.h"
#include "tests/common/escape_room/room_fixture.h"

namespace Quillon::Testing {
namespace {

namespace Patterns = Common::Scripts::EscapeRoom::UI::Base::DialogPatterns;
using Platform::SaveStore;

// A fixture that adds to RoomPlay the content of the load-error dialog and helpers to open scenes
// and the menu, read the current music and count reports. The tests act through taps or direct
// calls and then run frames, since loads and fades only progress as time is advanced; the waits
// are picked to land inside or after a given fade.
class SceneFlow : public RoomPlay {
protected:
    // The dialog is written under the address held by the app's own constant, so a failed load
    // finds it in the test content. Its fades take 0.2 s each way, which the 0.5 s waits around
    // the dialog in the last test outlast.
    void SetUp() override {
        RoomPlay::SetUp();
        // The app's own dialog, without its pictures.
        tw.WriteContent(std::string(Patterns::kSceneLoadErrorDialog) + ".json", R"({"name": "SceneLoadErrorCanvas",
            "components": [{"type": "Canvas", "sortingOrder": 90}],
            "children": [{"name": "Body", "id": "body", "rect": {"size": [800, 600]},
              "components": [{"type": "TweenSetting", "_useTranType": "RECT_TRAN", "_useCanvasGroupForFade": true, "_doAutoStartShowing": true,
                  "_useShowingTweenType": 16, "_showingDurationForFade": 0.2, "_showingFadeFromAlphaValue": 0, "_showingFadeToAlphaValue": 1,
                  "_useHidingTweenType": 16, "_hidingDurationForFade": 0.2, "_hidingFadeFromAlphaValue": 1, "_hidingFadeToAlphaValue": 0},
                {"type": "CanvasGroup"}, {"type": "Image", "sprite": "test_room/Sprites/Wall"}],
              "children": [{"name": "CloseButton", "rect": {"size": [300, 120]},
                "components": [{"type": "Image", "sprite": "test_room/Sprites/Button"},
                               {"type": "CloseCanvasButton", "deleteTargetTweenSetting": "#body"}]}]}]})");
    }
    SaveStore& Save() { return SaveStore::Current(); }
    // Opens a scene with no loading screen. The load has to be done within one frame; the second
    // that follows lets the scene's opening animations settle. A failed ASSERT leaves only this
    // helper, so the calling test runs on with the failure recorded.
    void Load(const std::string& scene) {
        auto loaded = world().LoadScene(scene);
        Frames(1);
        ASSERT_TRUE(loaded.IsDone() && loaded.Value()) << scene;
        Seconds(1.0);
    }
    void OpenMenu() {
        TapUi("MainCanvas/MenuButton");
        Seconds(0.3);
    }
    std::string Music() const {
        const auto clip = Audio().BGMSource->Player().Clip();
        return clip ? clip->address : std::string();
    }
    // Adds each comparison as 0 or 1, so tests can tell "reported once" from "reported twice" and
    // "not at all".
    int ClearTimeEvents() const {
        int n = 0;
        for (const auto& e : tw.analytics.RecordedEvents()) n += e.name == "clearRoomTime";
        return n;
    }
};

TEST_F(SceneFlow, TheFirstClearIsStampedAndReportedWithThePlayingTimeOnce) {
    // Gives the timer a known lower bound, so that a report of zero could not pass the check
    // against 5.0 below.
    Seconds(5);
    ClearRoom::Clear();
    EXPECT_TRUE(Save().Load<bool>("Clear/test_room"));
    const auto events = tw.analytics.RecordedEvents();
    ASSERT_EQ(ClearTimeEvents(), 1);
    const auto& e = events.back();
    EXPECT_EQ(std::get<std::string>(e.parameters.at("roomId")), "test_room");
    // No frame runs between the clear and this read, so the timer has not moved on and the
    // tolerance can be tight.
    EXPECT_NEAR(std::get<double>(e.parameters.at("clearTime")), Manager().PlayingTimer(), 1e-3);
    EXPECT_GE(std::get<double>(e.parameters.at("clearTime")), 5.0);

    ClearRoom::Clear();
    EXPECT_EQ(ClearTimeEvents(), 1) << "a second clear of the room reports nothing";
}

TEST_F(SceneFlow, TheClearSceneStampsTheRoomAndReopensInputOnlyUnderItsLoadingScreen) {
    // Both passes start with input closed. Under the loading screen the flag must end up false; on
    // the direct load it must stay true, which is what the negated expectation at the end of the
    // loop says.
    for (const bool underLoadingScreen : {true, false}) {
        SCOPED_TRACE(underLoadingScreen ? "under a loading screen" : "loaded directly");
        // Takes back the stamp left by the previous pass; otherwise the check for it would succeed
        // without the clear scene doing anything.
        Save().Save("Clear/test_room", false);
        EnterMain();
        Input().SetIsLoadingScene(true);  // as the room's escape may
        if (underLoadingScreen) {
            Patterns::ShowLoadingThenLoadScene(world(), {"test_room/UI/LoadingPanel"}, "test_room/Scenes/Clear");
            Seconds(0.5);
        } else {
            Load("test_room/Scenes/Clear");
        }
        ASSERT_NE(FindRoot("ClearCanvas"), nullptr);
        EXPECT_TRUE(Save().Load<bool>("Clear/test_room")) << "without a call of ClearRoom.Clear()";
        EXPECT_EQ(Music(), "test_room/Audio/Clear2");
        Seconds(1.0);
        EXPECT_EQ(FindRoot("LoadingPanel"), nullptr);
        EXPECT_EQ(Input().IsLoadingScene(), !underLoadingScreen);
    }
    // Both passes leave the stamp set, so this explicit clear finds the room already cleared and
    // sends no event. The stamp decides about the report, whoever wrote it.
    EnterMain();
    ClearRoom::Clear();
    EXPECT_EQ(ClearTimeEvents(), 0) << "the clear scene's stamp came first";
}

TEST(PlayingTimeViewer, ShowsMinutesAndSecondsAndHoursOnceThereAreAny) {
    using Common::Scripts::EscapeRoom::UI::Clear::PlayingTimeViewer;
    // Fractions are cut off, not rounded: 59.99 stays 0:59. 3725 s is 1 h, 2 min and 5 s, and the
    // minutes get a leading zero only once hours are shown. Negative and NaN times fall back to
    // 0:00.
    const std::pair<float, const char*> cases[] = {
        {0, "0:00"}, {59.99f, "0:59"}, {65.5f, "1:05"}, {3599, "59:59"}, {3725, "1:02:05"}, {-3, "0:00"}, {NAN, "0:00"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(PlayingTimeViewer::Format(seconds), shown) << seconds;
}

TEST_F(SceneFlow, TheClearSceneShowsTheSavedPlayingTime) {
    // Saved before the label is created, so the viewer has it to read when it starts. 754.2 s is
    // 12 * 60 + 34.2, shown as 12:34.
    Save().Save<float>("test_room/PlayingTime", 754.2f);
    tw.WriteContent("test_room/UI/Time.json", R"({"name": "Time", "rect": {}, "components": [
        {"type": "TextLabel"}, {"type": "PlayingTimeViewer"}]})");
    Platform::GameObject& time = world().Instantiate(std::string("test_room/UI/Time"));
    Frames(1);
    EXPECT_EQ(time.GetComponent<Platform::TextLabel>()->text, "12:34");
}

TEST_F(SceneFlow, TheTitleFromTheMenuSavesStatesAndTimeBeforeTheLoadingScreenButNotFromTheClearScene) {
    SetState("DrawerState", 2);
    Seconds(3);
    OpenMenu();
    TapUi("Menu/Body/TitleButton");
    // Checked straight after the tap, with no further wait: by the time the loading screen exists,
    // states and time must already be in the save.
    ASSERT_NE(FindRoot("LoadingPanel"), nullptr);
    EXPECT_EQ(Save().Load<Platform::SaveIntMap>("test_room/AllStates").at("DrawerState"), 2);
    // Looser than an exact match, because the running timer may have moved on by a few frames
    // since it was saved.
    EXPECT_NEAR(Save().Load<float>("test_room/PlayingTime"), Manager().PlayingTimer(), 0.05f);
    EXPECT_GE(Save().Load<float>("test_room/PlayingTime"), 3.0f);

    Seconds(1.5);
    EXPECT_NE(FindRoot("TitleCanvas"), nullptr);
    EXPECT_EQ(FindRoot("MainCanvas"), nullptr);
    EXPECT_EQ(FindRoot("LoadingPanel"), nullptr) << "the title fades the loading screen out";
    EXPECT_EQ(Music(), "test_room/Audio/Clear1");

    // A marker that no timer in this test would produce. If the way back from the clear scene
    // saved the time as the menu does, 42 would be overwritten.
    Save().Save<float>("test_room/PlayingTime", 42);
    Load("test_room/Scenes/Clear");
    TapUi("ClearCanvas/BackButton");
    Seconds(1.5);
    EXPECT_NE(FindRoot("TitleCanvas"), nullptr);
    EXPECT_FLOAT_EQ(Save().Load<float>("test_room/PlayingTime"), 42);
    EXPECT_EQ(Save().Load<Platform::SaveIntMap>("test_room/AllStates").at("DrawerState"), 2);
}

TEST_F(SceneFlow, StartingFromTheTitleKeepsInputClosedUntilTheMainSceneHasFadedTheLoadingScreen) {
    Load("test_room/Scenes/Title");
    TapUi("TitleCanvas/StartButton");
    EXPECT_TRUE(Input().IsLoadingScene());
    // Lands between two events: the main scene is already loaded while the loading screen still
    // covers it. Input must remain closed in that gap, or taps would reach a room the player
    // cannot see yet.
    Seconds(0.4);
    ASSERT_NE(FindRoot("MainCanvas"), nullptr);
    EXPECT_NE(FindRoot("LoadingPanel"), nullptr);
    EXPECT_TRUE(Input().IsLoadingScene());
    Seconds(1.0);
    EXPECT_EQ(FindRoot("LoadingPanel"), nullptr);
    EXPECT_FALSE(Input().IsLoadingScene());
    EXPECT_TRUE(Input().CanInput());
}

TEST_F(SceneFlow, TheTapToStartTextBreathesTwiceAsFastAsItSways) {
    tw.WriteContent("test_room/UI/TapText.json", R"({"name": "TapText", "rect": {"size": [600, 100]},
        "components": [{"type": "TapToStartText", "_rotateToVector3": [0, 0, 10], "_scaleToVector3": [1.2, 1.2, 1], "_animTime": 1.0}]})");
    const Platform::Transform& text = world().Instantiate(std::string("test_room/UI/TapText")).transform();
    Frames(1);
    // Sampled where the eased values stand still or change slowly, so a frame either way
    // does not matter.
    Seconds(0.5);
    EXPECT_NEAR(text.LocalScale().x, 1.2f, 0.01f) << "one breath in";
    // A quadratic ease-out is at 1 - (1 - 0.5)^2 = 0.75 of its way at half time, so 7.5 of 10
    // degrees; a linear sway would show 5.
    EXPECT_NEAR(text.LocalEulerAngles().z, 7.5f, 0.5f) << "half a sway, eased out";
    Seconds(0.5);
    EXPECT_NEAR(text.LocalScale().x, 1.0f, 0.05f) << "and out again";
    EXPECT_NEAR(text.LocalEulerAngles().z, 10.0f, 0.05f) << "one sway";
    Seconds(0.5);
    EXPECT_NEAR(text.LocalScale().x, 1.2f, 0.01f) << "the next breath in";
    // The way back runs the same curve in reverse, so its middle is 7.5 again. Easing out anew
    // from 10 towards 0 would give 2.5 here.
    EXPECT_NEAR(text.LocalEulerAngles().z, 7.5f, 0.5f) << "swaying back";
}

TEST_F(SceneFlow, ResetRestoresTheRoomsStartAndKeepsUnlocksTheBonusAndTheClearStamp) {
    // Lines up what must survive the reset: released hints and answers, the bonus unlock and the
    // clear stamp. The differing lists make a mix-up between the two visible.
    Save().Save("test_room/hintReleaseStates", Platform::SaveIntList{1, 0});
    Save().Save("test_room/answerReleaseStates", Platform::SaveIntList{1, 1});
    Save().Save("test_room/IsUnlockedOmake", true);
    Save().Save("Clear/test_room", true);
    SetState("DrawerState", 2);
    // The authored start value is 1, so this tells a reset to authored values from one that merely
    // sets each state to zero. DrawerState, which starts at 0, could not show the difference.
    SetState("MusicOn", 0);
    Store().ItemFirstGetStates["Key"] = true;
    // Memory and save are both moved away from the start, so that the checks below prove the reset
    // changes the two of them.
    Store().SaveItemFirstGetStates();
    Store().SaveStates();
    Seconds(10);
    Manager().SaveTimer();

    OpenMenu();
    TapUi("Menu/Body/ResetButton");
    Seconds(0.3);
    TapUi("ResetPanel/Body/YesButton");
    Seconds(0.5);
    ASSERT_NE(FindRoot("LoadingPanel"), nullptr);
    Seconds(1.0);

    EXPECT_EQ(FindRoot("Menu"), nullptr);
    EXPECT_EQ(FindRoot("ResetPanel"), nullptr);
    EXPECT_EQ(State("DrawerState"), 0);
    EXPECT_EQ(State("MusicOn"), 1) << "back to its authored start value";
    EXPECT_EQ(Save().Load<Platform::SaveIntMap>("test_room/AllStates").at("DrawerState"), 0);
    EXPECT_FALSE(Store().ItemFirstGetStates.at("Key"));
    EXPECT_FALSE(Save().Load<Platform::SaveBoolMap>("test_room/ItemFirstGetStates").at("Key"));
    EXPECT_FLOAT_EQ(Save().Load<float>("test_room/PlayingTime"), 0);
    // About 1.5 s are waited after the confirming tap. A restarted timer stays under 2, while one
    // that ran on would be past 10.
    EXPECT_LT(Manager().PlayingTimer(), 2.0f);
    EXPECT_NE(FindRoot("HowToCanvas"), nullptr) << "the how-to is shown again";
    EXPECT_FALSE(Save().Load<bool>("test_room/doWatchHowto"));

    EXPECT_EQ(Save().Load<Platform::SaveIntList>("test_room/hintReleaseStates"), (Platform::SaveIntList{1, 0}));
    EXPECT_EQ(Save().Load<Platform::SaveIntList>("test_room/answerReleaseStates"), (Platform::SaveIntList{1, 1}));
    EXPECT_TRUE(Save().Load<bool>("test_room/IsUnlockedOmake"));
    EXPECT_TRUE(Save().Load<bool>("Clear/test_room"));
}

TEST_F(SceneFlow, ClosingTheResetPanelResetsNothing) {
    SetState("DrawerState", 2);
    OpenMenu();
    TapUi("Menu/Body/ResetButton");
    Seconds(0.3);
    TapUi("ResetPanel/Body/NoButton");
    Seconds(0.5);
    // Declining closes only the panel; the menu beneath stays open and must still respond to its
    // own close button.
    EXPECT_EQ(FindRoot("ResetPanel"), nullptr);
    EXPECT_NE(FindRoot("Menu"), nullptr);
    EXPECT_EQ(State("DrawerState"), 2);
    TapUi("Menu/Body/CloseButton");
    Seconds(0.5);
    EXPECT_EQ(FindRoot("Menu"), nullptr);
}

TEST_F(SceneFlow, ASceneThatCannotBeOpenedTakesTheCoverDownAndTellsThePlayer) {
    struct Case {
        const char* button;
        const char* room;  // the room being played at the click
        // Address of the scene that fails to load, as it appears in the log. The start button
        // derives it from the room being played, "no_room" giving "no_room/Scenes/Main", while the
        // home button's target does not depend on the room.
        const char* missing;
    };
    for (const Case c : {Case{"TitleCanvas/StartButton", "no_room", "no_room/Scenes/Main"},
                         Case{"TitleCanvas/HomeButton", "test_room", "Home"}}) {
        SCOPED_TRACE(c.button);
        // The first pass leaves this static id at "no_room", so it is put back before the title is
        // loaded. It is switched to the case's room only afterwards, just before the tap that
        // reads it.
        GameManager::PlayingRoomId = "test_room";
        Load("test_room/Scenes/Title");
        // Drops lines from loading the title and from the previous pass, so that only this tap can
        // supply the expected message.
        log.Clear();
        GameManager::PlayingRoomId = c.room;
        TapUi(c.button);
        Seconds(1.0);
        // The home scene of the app content is there but needs the app's types, which this
        // fixture does not register: it fails to load all the same.
        const std::string failed = std::string("Scene '") + c.missing + "' could not be loaded: ";
        bool logged = false;
        // Only the start of the line is compared, because the reason after the colon differs from
        // case to case.
        for (const std::string& line : log.Texts()) logged = logged || line.starts_with(failed);
        EXPECT_TRUE(logged) << failed;
        EXPECT_EQ(FindRoot("LoadingPanel"), nullptr) << "the cover is gone";
        EXPECT_FALSE(Input().IsLoadingScene());
        ASSERT_NE(FindRoot("SceneLoadErrorCanvas"), nullptr);
        EXPECT_NE(FindRoot("TitleCanvas"), nullptr) << "the title stays";

        Seconds(0.5);
        TapUi("SceneLoadErrorCanvas/Body/CloseButton");
        Seconds(0.5);
        EXPECT_EQ(FindRoot("SceneLoadErrorCanvas"), nullptr);
        EXPECT_TRUE(Input().CanInput());
    }
    GameManager::PlayingRoomId = "test_room";
    // Uses the title left standing by the last failed load, without loading it again: the failure
    // must not have left its buttons or the input blocked.
    TapUi("TitleCanvas/StartButton");
    Seconds(1.5);
    EXPECT_NE(FindRoot("MainCanvas"), nullptr) << "the title still starts the room";
}

}  // namespace
}  // namespace Quillon::Testing
