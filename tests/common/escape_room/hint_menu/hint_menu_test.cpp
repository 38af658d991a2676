// The hint menu over the local ad network: which kind a reward opens, unlocking through a watched
// video and nothing through one closed early, unlocked and test-mode opens without a video, the
// fully cleared room, and rewards that arrive after the menu closed or the puzzle changed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "common/ads/ad_manager.h"
#include "common/constants/test_manager.h"
#include "common/escape_room/hint/hint_manager.h"
#include "common/escape_room/hint/hint_release_manager.h"
#include "common/escape_room/hint_menu/hint_menu.h"
#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/state/register_state.h"
#include "common/escape_room/state/state_manager.h"
#include "common/tween/tween_setting.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/content/content_loader.h"
#include "platform/core/log.h"
#include "platform/settings/deployment_settings.h"
#include "tests/common/ui/button_fixture.h"

namespace {

using namespace Quillon;
using Common::Scripts::Ads::AdNetwork::AdManager;
using Common::Scripts::Ads::AdNetwork::RewardTargetType;
using Common::Scripts::EscapeRoom::Hint::HintReleaseManager;
using Common::Scripts::EscapeRoom::State::StateManager;
using Platform::GameObject;
using Platform::SaveIntList;

constexpr const char* kHintKey = "room1/hintReleaseStates";
constexpr const char* kAnswerKey = "room1/answerReleaseStates";

// A button of the menu: an image to tap, the hint button component and its video mark.
std::string HintButton(const char* name, const char* kind, float x) {
    // The name links the button to its mark: "HintButton" gives the child the id "HintButtonMark"
    // and points adImageObj at it. Both marks are simply named "Mark", so they are told apart
    // through their button.
    return std::string(R"({"name": ")") + name + R"(", "rect": {"anchoredPosition": [)" + std::to_string(x) +
           R"(, 0], "size": [200, 200]}, "components": [{"type": "Image"}, {"type": "OpenHintButton", "hintButtonType": ")" + kind +
           R"(", "adImageObj": "#)" + name + R"(Mark"}], "children": [{"name": "Mark", "id": ")" + name + R"(Mark", "rect": {}}]})";
}

class HintMenuTest : public Testing::ButtonFixture {
protected:
    // The ad settings and the simulated network go in through the base constructor, because they
    // have to be part of the run before it is built; the member network below already fetches the
    // network from it.
    HintMenuTest()
        : ButtonFixture([](Platform::RunBuilder& run) {
              Platform::DeploymentSettings settings;
              settings.ads.android = {"top-id", "bottom-id", "inter-id", "video-id"};
              run.Settings(settings).Ads(std::make_unique<Platform::SimulatedAdNetwork>(Platform::SimulatedAdSettings{.loadLatencySeconds = 1.0, .fill = true, .initializationSeconds = 0.2, .interstitialSeconds = 5, .rewardedSeconds = 10}));
          }) {}
    void SetUp() override {
        // The types are registered before any content is instantiated, because the JSON names its
        // components by type. The room id is set here too, as the release tables are saved under
        // it.
        ButtonFixture::SetUp();
        Common::Scripts::Tween::RegisterTweenComponents();
        Common::Scripts::Ads::AdNetwork::RegisterAdsComponents();
        Common::Scripts::RegisterConstantsComponents();
        Common::Scripts::EscapeRoom::State::RegisterStateComponents();
        Common::Scripts::EscapeRoom::Hint::RegisterHintComponents();
        Common::Scripts::EscapeRoom::UI::MainGame::HintMenu::RegisterHintMenuComponents();
        GameManager::PlayingRoomId = "room1";

        // This and body are fragments without outer braces, so they can be spliced into several
        // objects that add a name, children or further components.
        const std::string canvas = R"("rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}])";
        const std::string body = R"("name": "Body", "rect": {}, "components": [{"type": "TweenSetting"}])";
        // Cutting the last character off canvas removes the bracket that closes its component
        // list, so HintMenu can join the same list; the text that follows closes it again. The ids
        // buttons and cleared are what the menu hides and shows once every puzzle is cleared.
        t.WriteContent("Hint/HintMenu.json",
                       R"({"name": "HintMenu", )" + canvas.substr(0, canvas.size() - 1) +
                           R"(, {"type": "HintMenu", "clearHideObjects": ["#buttons"], "clearDisplayObjects": ["#cleared"]}],
            "children": [{)" + body + R"(, "children": [
                {"name": "Buttons", "id": "buttons", "rect": {}, "children": [)" +
                           HintButton("HintButton", "Hint", -300) + ", " + HintButton("AnswerButton", "Answer", 300) + R"(]},
                {"name": "Cleared", "id": "cleared", "rect": {}},
                {"name": "Close", "rect": {"anchoredPosition": [0, -600], "size": [200, 200]},
                 "components": [{"type": "Image"}, {"type": "CloseHintMenuButton"}]}]}]})");
        t.WriteContent("Hint/HintCanvas.json", R"({"name": "HintCanvas", )" + canvas + R"(, "children": [{)" + body +
                                                   R"(, "children": [{"name": "Container", "rect": {}}]}]})");
        for (const char* name : {"HintA", "HintB"})
            for (const char* kind : {"Hint", "Answer"})
                t.WriteContent(std::string("Hint/") + name + kind + ".json",
                               std::string(R"({"name": ")") + name + " " + kind +
                                   R"(", "rect": {"size": [200, 200]}, "components": [{"type": "Image"}, {"type": "CloseButton"}]})");
        t.WriteContent("AdManager.json", R"({"name": "AdManager", "components": [{"type": "AdManager", "_doUseVideo": true}]})");
        // Instantiated once and not as part of the room's scene, so the pointer stays in use
        // across the later calls of StartRoom.
        ads = t.world.Instantiate("AdManager").GetComponent<AdManager>();
        t.SecondsWithAds(3.25);  // initialisation, then the first video request 3 s later
        // A tap can only start a video that has been loaded, so the set-up does not end before one
        // is ready.
        WaitForVideo();
        StartRoom();
    }

    // The room's main scene: two puzzles with their hints; loading it again is a new start.
    void StartRoom(bool testMode = false) {
        nlohmann::json managers = {
            {"name", "RoomManagers"},
            {"components",
             {{{"type", "StateManager"}, {"stateNameList", {"A", "B"}}},
              {{"type", "HintManager"},
               {"_hintCanvasPrefab", "Hint/HintCanvas"},
               {"mysteryInfoList", {{{"targetHintName", "HintA"}, {"clearCheckStateNames", {"A"}}}, {{"targetHintName", "HintB"}, {"clearCheckStateNames", {"B"}}}}},
               {"hintAnswerUI",
                {{{"key", "HintA"}, {"value", {{"hintPrefab", "Hint/HintAHint"}, {"answerPrefab", "Hint/HintAAnswer"}}}},
                 {{"key", "HintB"}, {"value", {{"hintPrefab", "Hint/HintBHint"}, {"answerPrefab", "Hint/HintBAnswer"}}}}}}},
              {{"type", "HintReleaseManager"}, {"hintNameList", {"HintA", "HintB"}}}}}};
        // The braces around managers make a list of one object, which lets the next line append
        // the TestManager.
        nlohmann::json scene = {{"objects", {managers}}};
        if (testMode) scene["objects"].push_back({{"name", "TestManager"}, {"components", {{{"type", "TestManager"}, {"IsTestMode", true}}}}});
        // Loading the scene gives new managers, which read their release tables from the save
        // store. What a test wants them to find has to be saved before this call.
        t.world.LoadSceneNow(Platform::ParseScene(scene.dump(), "room1/Scenes/Main.json"));
        t.FramesWithAds(1);
    }

    void WaitForVideo() {
        // A failed ASSERT leaves only this helper and not the test that called it; the test then
        // goes on with a failure recorded.
        ASSERT_TRUE(t.UntilWithAds([&] { return ads->rewardedAd && ads->rewardedAd->IsLoaded(); }, 10));
    }

    GameObject& OpenMenu() {
        GameObject& menu = t.world.Instantiate("Hint/HintMenu");
        t.FramesWithAds(2);
        return menu;
    }
    // Returning true ends the walk at the first match; if it went on, the next object would set
    // found back to null. Inactive objects are not visited, so a hidden one throws here just like
    // a missing one.
    GameObject& Find(const std::string& name) const {
        GameObject* found = nullptr;
        t.world.ForEachActiveObject([&](GameObject& o) {
            found = o.Name() == name ? &o : nullptr;
            return found != nullptr;
        });
        if (!found) throw std::runtime_error("no active object " + name);
        return *found;
    }
    // Follows the same walk as Find but answers false instead of throwing, for checks that
    // something is gone or hidden.
    bool Exists(const std::string& name) const {
        bool found = false;
        t.world.ForEachActiveObject([&](GameObject& o) { return found = o.Name() == name; });
        return found;
    }
    void Tap(const std::string& name) {
        t.Tap(Find(name));
        t.FramesWithAds(1);
    }
    // Goes through the button's first child, because the mark is inactive once the kind is
    // unlocked and Find would then miss it.
    bool MarkShown(const std::string& button) const { return Find(button).Child(0).ActiveSelf(); }
    // The player watches the video on the screen to its end (or closes it at once) and the
    // reward, if any, arrives on the next frame.
    void FinishVideo(bool watched) {
        // Without a video on the screen the steps below would prove nothing. Watching to the end
        // is what earns the reward; closing alone ends the video without one.
        ASSERT_TRUE(network.IsCovering());
        if (watched) network.WatchToEnd();
        network.CloseVideo();
        t.FramesWithAds(2);
    }
    std::vector<std::string> HintEvents() const {
        std::vector<std::string> out;
        const auto events = t.analytics.RecordedEvents();
        // Starts at eventsSeen, so events of earlier rows are skipped. Each entry joins the hint's
        // name with H for a hint or A for an answer, such as "HintA H".
        for (size_t i = eventsSeen; i < events.size(); ++i)
            if (const auto& e = events[i]; e.name == "watchHintOrAns") {
                EXPECT_EQ(std::get<std::string>(e.parameters.at("roomId")), "room1");
                out.push_back(std::get<std::string>(e.parameters.at("hintOrAnsName")) + " " +
                              std::get<std::string>(e.parameters.at("hintOrAns")));
            }
        return out;
    }
    SaveIntList Saved(const char* key) const { return t.save->Load<SaveIntList>(key); }
    HintReleaseManager& Releases() const { return *HintReleaseManager::Instance(); }

    // Initialised after the base class, so t and its run already exist at this point.
    Platform::SimulatedAdNetwork& network = t.run->Get<Platform::SimulatedAdNetwork>();
    AdManager* ads = nullptr;
    size_t eventsSeen = 0;  // analytics events recorded before the case at hand
    Platform::LogCapture log;
};

TEST_F(HintMenuTest, ARewardOpensOnlyThePanelOfItsOwnKind) {
    struct Row {
        RewardTargetType target;
        std::vector<std::string> panels;
        SaveIntList hints, answers;
        std::vector<std::string> events;
    };
    // The lists follow the authored hint order, so 1, 0 means that HintA, the current hint, is
    // unlocked. The last two targets belong to other rewards, which the menu has to ignore.
    const std::vector<Row> rows = {
        {RewardTargetType::WatchHint, {"HintA Hint"}, {1, 0}, {0, 0}, {"HintA H"}},
        {RewardTargetType::WatchAnswer, {"HintA Answer"}, {0, 0}, {1, 0}, {"HintA A"}},
        {RewardTargetType::GetKey, {}, {0, 0}, {0, 0}, {}},
        {RewardTargetType::ReleaseOmake, {}, {0, 0}, {0, 0}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.target));
        // Both lists are set back to locked before StartRoom, as the new managers read them while
        // starting; saved afterwards, they would leave the unlock of the row before in the tables.
        t.save->Save(kHintKey, SaveIntList{0, 0});
        t.save->Save(kAnswerKey, SaveIntList{0, 0});
        eventsSeen = t.analytics.RecordedEvents().size();
        StartRoom();
        OpenMenu();

        // The reward is sent straight through the subject, without a tap or a video, so the row
        // tests only how the menu answers each target.
        ads->compWatchVideoAdSubject.OnNext(row.target);
        t.FramesWithAds(1);

        std::vector<std::string> panels;
        for (const char* panel : {"HintA Hint", "HintA Answer"})
            if (Exists(panel)) panels.push_back(panel);
        EXPECT_EQ(panels, row.panels);
        EXPECT_EQ(Saved(kHintKey), row.hints);
        EXPECT_EQ(Saved(kAnswerKey), row.answers);
        EXPECT_EQ(HintEvents(), row.events);
        // The mark says that a video is still needed, so it is shown just when the table holds 0
        // for HintA, at index 0.
        EXPECT_EQ(MarkShown("HintButton"), row.hints[0] == 0);
        EXPECT_EQ(MarkShown("AnswerButton"), row.answers[0] == 0);
    }
}

TEST_F(HintMenuTest, AWatchedVideoUnlocksTheHintAndOneClosedEarlyUnlocksNothing) {
    OpenMenu();
    EXPECT_TRUE(MarkShown("HintButton"));
    Tap("HintButton");
    EXPECT_TRUE(log.Contains("Target Hint Name : HintA"));
    FinishVideo(true);

    EXPECT_TRUE(Exists("HintA Hint"));
    EXPECT_EQ(Saved(kHintKey), (SaveIntList{1, 0})) << "saved at the unlock, with no pause";
    EXPECT_EQ(HintEvents(), std::vector<std::string>{"HintA H"});
    EXPECT_FALSE(MarkShown("HintButton"));

    // The panel object carries the Image and the CloseButton itself, so tapping it closes its
    // canvas. The frames that follow leave time for the hiding before the canvas is checked.
    Tap("HintA Hint");  // the panel's close button
    t.FramesWithAds(30);
    EXPECT_FALSE(Exists("HintCanvas"));

    // The first video is used up, so the next one has to load before the answer button can show
    // it.
    WaitForVideo();
    Tap("AnswerButton");
    FinishVideo(false);
    EXPECT_FALSE(Exists("HintA Answer"));
    EXPECT_EQ(Saved(kAnswerKey), (SaveIntList{0, 0}));
    // Still the single event of the first video: one closed early unlocks nothing and records
    // nothing.
    EXPECT_EQ(HintEvents(), std::vector<std::string>{"HintA H"});
    EXPECT_TRUE(MarkShown("AnswerButton"));

    StartRoom();  // a restart of the room: the unlock was saved, the mark stays off
    OpenMenu();
    EXPECT_FALSE(MarkShown("HintButton"));
    EXPECT_TRUE(MarkShown("AnswerButton"));
}

TEST_F(HintMenuTest, AnUnlockedKindOpensAtOnceAndTheOtherKindStillNeedsItsVideo) {
    // Written to the table before the menu opens and not saved, so the buttons find it unlocked
    // while the store still holds 0.
    Releases().hintReleaseStates["HintA"] = 1;
    OpenMenu();
    EXPECT_FALSE(MarkShown("HintButton"));
    EXPECT_TRUE(MarkShown("AnswerButton"));

    Tap("HintButton");
    EXPECT_TRUE(Exists("HintA Hint"));
    EXPECT_FALSE(network.IsCovering());
    // The event stands for a watched video, so opening a kind that is already unlocked sends none.
    EXPECT_TRUE(HintEvents().empty());
    // The test changed only the table in memory, so the 1 in the store comes from the tap.
    EXPECT_EQ(Saved(kHintKey), (SaveIntList{1, 0})) << "written and saved again";

    Tap("AnswerButton");
    t.FramesWithAds(2);
    EXPECT_TRUE(network.IsCovering());
    // The tap alone opens nothing for a locked kind; the panel waits for the reward, which has not
    // come while the video is on the screen.
    EXPECT_FALSE(Exists("HintA Answer"));
}

TEST_F(HintMenuTest, TestModeOpensBothKindsWithoutAVideoAndStillRecordsThem) {
    // The set-up has already started a normal room; this second start replaces it with one that
    // also holds a TestManager.
    StartRoom(true);
    OpenMenu();
    Tap("HintButton");
    Tap("AnswerButton");

    EXPECT_TRUE(Exists("HintA Hint"));
    EXPECT_TRUE(Exists("HintA Answer"));
    EXPECT_FALSE(network.IsCovering());
    // What gets recorded in test mode is the unlock, saved in both tables below. No watch event is
    // sent, as no video was seen.
    EXPECT_TRUE(HintEvents().empty());
    EXPECT_EQ(Saved(kHintKey), (SaveIntList{1, 0}));
    EXPECT_EQ(Saved(kAnswerKey), (SaveIntList{1, 0}));
}

TEST_F(HintMenuTest, AFullyClearedRoomShowsOnlyTheClearDisplay) {
    // With A and B both at 1 the walk over the puzzles finds none left, so there is no current
    // hint. The states are set before the menu opens so that it finds the room cleared.
    StateManager::Instance()->AllStates["A"] = 1;
    StateManager::Instance()->AllStates["B"] = 1;
    OpenMenu();

    EXPECT_TRUE(Find("Cleared").ActiveSelf());
    EXPECT_FALSE(Exists("Buttons"));
    // A reward meanwhile opens nothing and writes no name into the tables.
    ads->compWatchVideoAdSubject.OnNext(RewardTargetType::WatchHint);
    EXPECT_FALSE(Exists("HintCanvas"));
    // Still only HintA and HintB: storing an unlock under the name that stands for no hint would
    // have added a third entry, and with it a value that fits no authored position.
    EXPECT_EQ(Releases().hintReleaseStates.size(), 2u);
}

TEST_F(HintMenuTest, ARewardAfterTheMenuClosedUnlocksNothing) {
    OpenMenu();
    Tap("HintButton");
    ASSERT_TRUE(network.IsCovering());
    ads->compWatchVideoAdSubject.OnNext(RewardTargetType::GetKey);  // the menu stays subscribed until closed
    Tap("Close");
    // The menu is gone only after its hiding has run, so these frames have to pass before the
    // video ends; otherwise the reward could still reach it.
    t.FramesWithAds(30);
    ASSERT_FALSE(Exists("HintMenu"));

    FinishVideo(true);
    EXPECT_FALSE(Exists("HintCanvas"));
    // The video was watched to its end, but the menu is what turns a reward into an unlock. With
    // the menu closed, nothing is opened, saved or recorded.
    EXPECT_EQ(Saved(kHintKey), (SaveIntList{0, 0}));
    EXPECT_TRUE(HintEvents().empty());
}

TEST_F(HintMenuTest, TheRewardUnlocksTheHintThatIsCurrentWhenItArrives) {
    OpenMenu();
    Tap("HintButton");
    // The tap came while HintA was current. Setting A to 1 makes HintB current before the reward
    // arrives.
    StateManager::Instance()->AllStates["A"] = 1;  // solved while the video plays
    FinishVideo(true);

    EXPECT_TRUE(Exists("HintB Hint"));
    // The name is read when the reward arrives and not kept from the tap, so the unlock goes to
    // index 1, HintB, and HintA stays locked. The panel and the event follow the same name.
    EXPECT_EQ(Saved(kHintKey), (SaveIntList{0, 1}));
    EXPECT_EQ(HintEvents(), std::vector<std::string>{"HintB H"});
}

}  // namespace
