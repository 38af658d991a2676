// The bonus game over the local ad network: releasing it by a rewarded video (and by nothing
// else), the explanation once released, the game under the black fade, finding differences by
// any of their regions, the clear display only on the last find, giving up, a fresh game after
// going back to the explanation, and the title's display of a cleared room.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ads/ad_manager.h"
#include "common/escape_room/omake/omake_manager.h"
#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/state/register_state.h"
#include "common/tween/tween_setting.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/core/log.h"
#include "platform/settings/deployment_settings.h"
#include "tests/common/ui/button_fixture.h"

namespace {

using namespace Quillon;
using Common::Scripts::Ads::AdNetwork::AdManager;
using Common::Scripts::Ads::AdNetwork::RewardTargetType;
using Platform::GameObject;

// Starts with the room id that SetUp puts in PlayingRoomId. Tests that don't care about the video
// store true here to begin with a released bonus.
constexpr const char* kReleaseKey = "room1/IsUnlockedOmake";

// A tappable image at (x, y) with the given components (a JSON list's inside).
std::string Spot(const std::string& name, float x, float y, const std::string& components, const std::string& extra = "") {
    // The Image always comes first, and the comma after it is written only when there are further
    // components. The text in extra lands between the name and the rect, so it has to bring its
    // own trailing comma.
    return R"({"name": ")" + name + R"(", )" + extra + R"("rect": {"anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "size": [120, 120]}, "components": [{"type": "Image"})" + (components.empty() ? "" : ", " + components) + "]}";
}

// A canvas whose first child, the body, fades in (on its own when `autoStart`) and out in 0.2 s.
std::string Canvas(const std::string& name, bool autoStart, const std::string& bodyChildren) {
    return R"({"name": ")" + name + R"(", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
        "children": [{"name": "Body", "rect": {}, "components": [{"type": "TweenSetting", "_useTranType": "RECT_TRAN",
            "_doAutoStartShowing": )" + (autoStart ? "true" : "false") + R"(,
            "_useShowingTweenType": "SCALE", "_showingDurationForScale": 0.2, "_showingScaleFromVector3": [0, 0, 0], "_showingScaleToVector3": [1, 1, 1],
            "_useHidingTweenType": "SCALE", "_hidingDurationForScale": 0.2, "_hidingScaleFromVector3": [1, 1, 1], "_hidingScaleToVector3": [0, 0, 0]}],
         "children": [)" + bodyChildren + "]}]}";
}

// The simulated ad network has to be part of the run before the test world exists, so it is handed
// to the base class as a function that works on the run builder. SetUp then writes the content,
// brings up the ads and finally places the bonus button.
class OmakeTest : public Testing::ButtonFixture {
protected:
    OmakeTest()
        : ButtonFixture([](Platform::RunBuilder& run) {
              Platform::DeploymentSettings settings;
              settings.ads.android = {"top-id", "bottom-id", "inter-id", "video-id"};
              // A request is filled after 1 s and a rewarded video lasts 10 s. SetUp's waits are
              // chosen to fit these times.
              run.Settings(settings).Ads(std::make_unique<Platform::SimulatedAdNetwork>(Platform::SimulatedAdSettings{
                  .loadLatencySeconds = 1.0, .fill = true, .initializationSeconds = 0.2, .interstitialSeconds = 5, .rewardedSeconds = 10}));
          }) {}
    // All component types must be registered before the first Instantiate or Ui call, because the
    // JSON refers to them by name.
    void SetUp() override {
        ButtonFixture::SetUp();
        Common::Scripts::Tween::RegisterTweenComponents();
        Common::Scripts::Ads::AdNetwork::RegisterAdsComponents();
        Common::Scripts::EscapeRoom::State::RegisterStateComponents();
        Common::Scripts::EscapeRoom::UI::Title::RegisterOmakeComponents();
        GameManager::PlayingRoomId = "room1";

        // The buttons are 120 wide and centred at -200 and 200, so they cover -260 to -140 and 140
        // to 260 and a tap on one can't hit the other.
        t.WriteContent("Bonus/Offer.json",
                       Canvas("Offer", true,
                              Spot("Watch", -200, 0, R"({"type": "WatchAd", "_explainForOmakeCanvasPrefab": "Bonus/Explain"})") + ", " +
                                  Spot("NoThanks", 200, 0, R"({"type": "DontWatchAd"})")));
        t.WriteContent("Bonus/Explain.json",
                       Canvas("Explain", true,
                              Spot("Start", -200, 0, R"({"type": "StartOmakeButton", "_blackCanvasPrefab": "Bonus/Black", "_omakeCanvasPrefab": "Bonus/Game"})") +
                                  ", " + Spot("CloseExplain", 200, 0, R"({"type": "ExplainForOmake.CloseButton"})")));
        // Unlike the other canvases, this one does not start its showing tween by itself; it waits
        // for the start flow to play it.
        t.WriteContent("Bonus/Black.json", Canvas("Black", false, ""));
        // Difference A has two regions (one in each picture) and two marks; B one of each.
        const std::string mark = R"({"name": "%", "id": "%", "rect": {"anchoredPosition": [0, 600], "size": [10, 10]}})";
        // Puts the name in place of both % signs, so that a mark can be found by name in Shown and
        // by id in DisplayCheckMark. The name must not contain % itself, or the loop would never
        // end.
        auto markNamed = [&](const std::string& n) {
            std::string m = mark;
            for (size_t at; (at = m.find('%')) != std::string::npos;) m.replace(at, 1, n);
            return m;
        };
        // A is authored as already found and the marks as active, so a fresh game has to reset
        // both. Region C has no entry in findSets, for the case of an unknown name.
        t.WriteContent("Bonus/Game.json", R"({"name": "Game", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
            "children": [{"name": "Manager", "tag": "OmakeManager", "rect": {}, "components": [{"type": "OmakeManager",
                "_omakeClearPrefab": "Bonus/Cleared", "_correctClip": "Sounds/Bell",
                "findSets": [{"key": "A", "value": {"IsFind": true, "DisplayCheckMark": ["#markA1", "#markA2"]}},
                             {"key": "B", "value": {"IsFind": false, "DisplayCheckMark": ["#markB"]}}]}]},
              )" + markNamed("markA1") + ", " + markNamed("markA2") + ", " + markNamed("markB") + ", " +
                                                  Spot("RegionA1", -300, 0, R"({"type": "DiffCheck", "diffName": "A"})") + ", " +
                                                  Spot("RegionA2", -300, -400, R"({"type": "DiffCheck", "diffName": "A"})") + ", " +
                                                  Spot("RegionB", 0, 0, R"({"type": "DiffCheck", "diffName": "B"})") + ", " +
                                                  Spot("RegionNobody", 300, 0, R"({"type": "DiffCheck", "diffName": "C"})") + ", " +
                                                  Spot("MenuButton", 300, -400, R"({"type": "OmakeMenuButton", "_omakeMenu": "Bonus/Menu"})") + "]}");
        // The menu has no Canvas of its own because it is placed under the game's. Its tween sits
        // on the root, so the panel and its buttons scale together.
        t.WriteContent("Bonus/Menu.json", R"({"name": "Menu", "rect": {}, "components": [{"type": "TweenSetting", "_useTranType": "RECT_TRAN",
            "_doAutoStartShowing": true, "_useShowingTweenType": "SCALE", "_showingDurationForScale": 0.2,
            "_showingScaleFromVector3": [0, 0, 0], "_showingScaleToVector3": [1, 1, 1], "_useHidingTweenType": "SCALE",
            "_hidingDurationForScale": 0.2, "_hidingScaleFromVector3": [1, 1, 1], "_hidingScaleToVector3": [0, 0, 0]}],
            "children": [{"name": "Panel", "rect": {}, "children": [)" +
                                                  Spot("ViewAnswer", -300, 300, R"({"type": "ViewAnswerButton"})") + ", " +
                                                  Spot("BackToExplain", 0, 300, R"({"type": "BackToExplainButton", "_explainForOmakeCanvasPrefab": "Bonus/Explain"})") +
                                                  ", " + Spot("CloseMenu", 300, 300, R"({"type": "CloseOmakeMenuButton"})") + "]}]}");
        // The object's name differs from its file's name; the tests look for OmakeClear.
        t.WriteContent("Bonus/Cleared.json", R"({"name": "OmakeClear", "rect": {}})");
        t.WriteContent("AdManager.json", R"({"name": "AdManager", "components": [{"type": "AdManager", "_doUseVideo": true}]})");
        ads = t.world.Instantiate("AdManager").GetComponent<AdManager>();
        // 0.2 s of initialisation and 3 s until the request make 3.2 s, so 3.25 s is just past the
        // request. The video then needs another 1 s to load, which WaitForVideo covers.
        t.SecondsWithAds(3.25);  // initialisation, then the first video request 3 s later
        WaitForVideo();
        // The button is created only once a video is ready, so a tap on Watch can show it at once.
        Ui("Title", Spot("BonusButton", 0, -700,
                         R"({"type": "OmakeButton", "_explainForOmakeCanvasPrefab": "Bonus/Explain", "_adForOmakeCanvasPrefab": "Bonus/Offer"})"));
        t.FramesWithAds(1);
    }

    void WaitForVideo() {
        // A failed ASSERT leaves only this helper, not the test that called it; the same goes for
        // Tap and StartGame.
        ASSERT_TRUE(t.UntilWithAds([&] { return ads->rewardedAd && ads->rewardedAd->IsLoaded(); }, 10));
    }

    // Returns the first active object of that name, or null. Inactive objects count as absent,
    // which is what lets Shown stand for visibility.
    GameObject* Active(const std::string& name) const {
        GameObject* found = nullptr;
        t.world.ForEachActiveObject([&](GameObject& o) {
            found = o.Name() == name ? &o : nullptr;
            // Returning true ends the walk. Going on would let the next object with another name
            // set found back to null.
            return found != nullptr;
        });
        return found;
    }
    // Visits every active object by returning false each time, so duplicates show up that Active
    // would hide behind the first match.
    int Count(const std::string& name) const {
        int n = 0;
        t.world.ForEachActiveObject([&](GameObject& o) {
            n += o.Name() == name;
            return false;
        });
        return n;
    }
    bool Shown(const std::string& name) const { return Active(name) != nullptr; }
    // Taps an active object and lets the tweens it starts run out.
    void Tap(const std::string& name) {
        GameObject* o = Active(name);
        ASSERT_NE(o, nullptr) << "no active " << name;
        t.Tap(*o);
        // A canvas hiding in 0.2 s and the next one showing in 0.2 s need 0.4 s, so half a second
        // is enough for both in a row. The object may be gone by then, so o is not used after the
        // tap.
        t.SecondsWithAds(0.5);
    }
    // Counts the release events and checks on the way that each one names the room.
    int ReleaseEvents() const {
        int n = 0;
        for (const auto& e : t.analytics.RecordedEvents())
            if (e.name == "releaseOmake") {
                EXPECT_EQ(std::get<std::string>(e.parameters.at("roomId")), "room1");
                ++n;
            }
        return n;
    }
    bool Released() const { return t.save->Load<bool>(kReleaseKey, false); }
    int Bells() const {
        int n = 0;
        for (const std::string& clip : Sounding(audio->SESource)) n += clip == "Sounds/Bell";
        return n;
    }
    // Needs kReleaseKey stored as true beforehand; otherwise the bonus button opens the offer and
    // the check for Explain fails.
    void StartGame() {
        Tap("BonusButton");
        ASSERT_TRUE(Shown("Explain"));
        Tap("Start");
    }
    // The order is A1, A2, B, as in the expected lists of the tests.
    std::vector<bool> Marks() const { return {Shown("markA1"), Shown("markA2"), Shown("markB")}; }

    Platform::SimulatedAdNetwork& network = t.run->Get<Platform::SimulatedAdNetwork>();
    AdManager* ads = nullptr;
    // Created with the fixture, before SetUp runs, so it also receives what is logged while the
    // content is built.
    Platform::LogCapture log;
};

TEST_F(OmakeTest, AWatchedVideoReleasesTheBonusAndTheOfferGivesWayToTheExplanation) {
    // Nothing is stored under the release key yet, so the button leads to the offer.
    Tap("BonusButton");
    ASSERT_TRUE(Shown("Offer"));
    EXPECT_FALSE(Shown("Explain"));

    Tap("Watch");
    ASSERT_TRUE(network.IsCovering());
    // Watching to the end earns the reward; closing then uncovers the game. The next test leaves
    // out the first step and gets no release.
    network.WatchToEnd();
    network.CloseVideo();
    t.SecondsWithAds(0.5);

    EXPECT_TRUE(Released());
    EXPECT_EQ(ReleaseEvents(), 1);
    EXPECT_FALSE(Shown("Offer"));
    EXPECT_TRUE(Shown("Explain"));

    Tap("CloseExplain");
    EXPECT_FALSE(Shown("Explain"));
    Tap("BonusButton");
    EXPECT_TRUE(Shown("Explain")) << "released: straight to the explanation";
    EXPECT_FALSE(Shown("Offer"));
    EXPECT_FALSE(network.IsCovering());
}

TEST_F(OmakeTest, NothingButACompletedBonusVideoWhileTheOfferIsOpenReleasesIt) {
    Tap("BonusButton");
    // These rewards arrive on the same subject the offer listens to, so it has to tell them apart
    // by type and not react to just any finished video.
    for (RewardTargetType other : {RewardTargetType::GetKey, RewardTargetType::WatchHint, RewardTargetType::WatchAnswer}) {
        ads->compWatchVideoAdSubject.OnNext(other);
        t.FramesWithAds(1);
    }
    Tap("Watch");
    network.CloseVideo();  // closed early
    t.SecondsWithAds(0.5);
    EXPECT_FALSE(Released());
    EXPECT_EQ(ReleaseEvents(), 0);
    EXPECT_TRUE(Shown("Offer"));

    Tap("NoThanks");
    EXPECT_FALSE(Shown("Offer"));
    // This time the type is the right one. It must have no effect because the listening ended
    // together with the offer.
    ads->compWatchVideoAdSubject.OnNext(RewardTargetType::ReleaseOmake);  // nobody is listening now
    t.FramesWithAds(1);
    EXPECT_FALSE(Released());
    EXPECT_FALSE(Shown("Explain"));
}

TEST_F(OmakeTest, StartingReplacesTheExplanationWithAFreshGameUnderTheBlackFade) {
    t.save->Save(kReleaseKey, true);
    Tap("BonusButton");
    // Tap of the fixture would run 0.5 s and skip the states in between, so the world's own Tap is
    // used and time is advanced in small steps.
    t.Tap(*Active("Start"));
    t.FramesWithAds(1);
    EXPECT_TRUE(Shown("Black"));
    EXPECT_TRUE(Shown("Explain")) << "still behind the black while it shows";
    EXPECT_FALSE(Shown("Game"));
    // 0.25 s is just past the 0.2 s the black needs to show; explanation and game change places
    // only when it covers them fully.
    t.SecondsWithAds(0.25);
    EXPECT_TRUE(Shown("Game"));
    EXPECT_FALSE(Shown("Explain"));
    t.SecondsWithAds(0.3);
    EXPECT_FALSE(Shown("Black")) << "faded away over the game";
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false})) << "an authored found flag is reset on creation";
}

TEST_F(OmakeTest, EachDifferenceIsFoundOnceByAnyOfItsRegionsAndTheLastFindShowsTheClearDisplay) {
    t.save->Save(kReleaseKey, true);
    StartGame();

    // The lookup fails inside the tap handler, where the error is logged; the taps that follow
    // show that the game goes on.
    Tap("RegionNobody");  // a name the table lacks finds nothing
    EXPECT_EQ(Bells(), 0);
    EXPECT_TRUE(log.Contains("Error in a pointer handler of Game/RegionNobody: the key 'C' is not in the table"));

    // Three taps without a wait between them: the same region twice, then the other region of A.
    // Finding A must take effect on the first and be ignored on the other two.
    t.Tap(*Active("RegionA2"));
    t.Tap(*Active("RegionA2"));
    t.Tap(*Active("RegionA1"));
    t.FramesWithAds(1);
    EXPECT_EQ(Bells(), 1) << "the correct sound once for a difference tapped three times";
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false})) << "both marks of A, from its second region";
    EXPECT_FALSE(Shown("OmakeClear"));

    // A is already found, so B is the last one open and brings up the clear display.
    Tap("RegionB");
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Count("OmakeClear"), 1);
    EXPECT_EQ(Active("OmakeClear")->Parent(), Active("Game")) << "under the manager's parent";
    // Everything is found now, so further taps must not create a second display. Count is needed
    // here, as Active would see only the first.
    Tap("RegionB");
    Tap("RegionA1");
    EXPECT_EQ(Count("OmakeClear"), 1);
}

TEST_F(OmakeTest, GivingUpMarksEverythingWithoutSoundOrClearDisplayAndLaterTapsDoNothing) {
    t.save->Save(kReleaseKey, true);
    StartGame();
    Tap("MenuButton");
    ASSERT_TRUE(Shown("Menu"));
    EXPECT_EQ(Active("Menu")->Parent(), Active("Game"));
    Tap("ViewAnswer");
    EXPECT_FALSE(Shown("Menu"));
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Bells(), 0);
    // Giving up has already marked B as found, so the tap counts as a repeat: no sound, and no
    // clear display although every difference is marked.
    Tap("RegionB");
    EXPECT_EQ(Bells(), 0);
    EXPECT_FALSE(Shown("OmakeClear"));

    // The menu can still be opened after giving up, and closing it leaves the game in place.
    Tap("MenuButton");
    Tap("CloseMenu");
    EXPECT_FALSE(Shown("Menu"));
    EXPECT_TRUE(Shown("Game"));
}

TEST_F(OmakeTest, BackToTheExplanationAndStartingAgainIsANewGame) {
    t.save->Save(kReleaseKey, true);
    StartGame();
    // One find before leaving gives the new game something to forget.
    Tap("RegionA1");
    Tap("MenuButton");
    Tap("BackToExplain");
    t.SecondsWithAds(0.3);
    EXPECT_TRUE(Shown("Explain"));
    EXPECT_FALSE(Shown("Game")) << "destroyed once the explanation has shown";

    Tap("Start");
    t.SecondsWithAds(0.3);
    ASSERT_TRUE(Shown("Game"));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));
    // If the find of A had survived, B would be the last one and the clear display would appear.
    Tap("RegionB");
    EXPECT_FALSE(Shown("OmakeClear")) << "A is unfound again";
}

TEST_F(OmakeTest, TheClearedRoomViewerShowsItsObjectsByTheClearStamp) {
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared);
        // The stamp has to be stored before the viewer is created, since the viewer decides from
        // it when it starts.
        t.save->Save("Clear/room1", cleared);
        // The text closes the viewer's object and adds two siblings, so the children are 0 Viewer,
        // 1 Bonus and 2 Teaser. Both siblings are authored active, so in each case the viewer has
        // to hide one of them.
        GameObject& title = Ui("Cleared" + std::to_string(cleared), R"({"name": "Viewer", "rect": {}, "components": [
            {"type": "ClearedRoomViewer", "clearDisplayObjects": ["#bonus"], "clearHideObjects": ["#teaser"]}]},
            {"name": "Bonus", "id": "bonus", "rect": {}}, {"name": "Teaser", "id": "teaser", "rect": {}})");
        t.FramesWithAds(1);
        EXPECT_EQ(title.Child(1).ActiveSelf(), cleared);
        EXPECT_EQ(title.Child(2).ActiveSelf(), !cleared);
    }
}

}  // namespace
