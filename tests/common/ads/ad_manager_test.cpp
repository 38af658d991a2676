/*
 * Plays rewarded, interstitial and banner adverts through an AdManager over a simulated network
 * and checks its flags, dialogs, log lines and published events. The fixture builds the world and
 * writes the dialogs, Start makes the manager, and helpers named after a state bring the rewarded
 * video there. A request or a network event then sets flags, and the frames that follow turn these
 * into dialogs and events. Tests that need a new manager for each case call Reset before Start,
 * because a second manager removes itself while the first lives. The log is kept for the whole
 * test, so its counts include earlier steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include "common/ads/ad_buttons.h"
#include "common/ads/ad_manager.h"
#include "common/ads/interstitial_ad_controller.h"
#include "common/tween/tween_setting.h"
#include "common/ui/register_ui.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/core/log.h"
#include "platform/settings/deployment_settings.h"
#include "tests/common/ui/button_fixture.h"

namespace {

using namespace Quillon;
using Common::Scripts::Ads::AdNetwork::AdManager;
using Common::Scripts::Ads::AdNetwork::BannerPos;
using Common::Scripts::Ads::AdNetwork::RewardTargetType;
using Platform::NetworkReachability;

constexpr const char* kLoading = "AdLoadingCanvas";
constexpr const char* kNetworkError = "NetworkErrorCanvas";
constexpr const char* kUnavailable = "FailedToGetAdCanvas";

struct Switches {
    bool topBanner = false, bottomBanner = false, interstitial = false, video = false;
};

// An ad manager over the local ad network in a test world with the audio service. Frames advance
// the network's clock and wait for its due notifications, as the headless host does.
class AdManagerTest : public Testing::ButtonFixture {
public:
    // The times here fix the waits used in the tests: start-up takes 0.2 s and a load 1 s, so 1.05
    // s is enough for a load and the frame after it. The live and test unit ids all differ, so a
    // wrong choice shows in the id.
    AdManagerTest()
        : ButtonFixture([](Platform::RunBuilder& run) {
              Platform::DeploymentSettings settings;
              settings.ads.android = {"top-id", "bottom-id", "inter-id", "video-id"};
              settings.ads.bannerIdTest = "test-banner";
              settings.ads.interstitialIdTest = "test-inter";
              settings.ads.videoIdTest = "test-video";
              run.Settings(settings).Ads(std::make_unique<Platform::SimulatedAdNetwork>(Platform::SimulatedAdSettings{
                  .loadLatencySeconds = 1.0, .fill = true, .initializationSeconds = 0.2, .interstitialSeconds = 5, .rewardedSeconds = 10}));
          }) {}
    void SetUp() override {
        ButtonFixture::SetUp();
        Common::Scripts::Tween::RegisterTweenComponents();
        Common::Scripts::Ads::AdNetwork::RegisterAdsComponents();
        // The three dialogs differ only in name and tag. Each has a close button that points at
        // the body's tween by id, as the button hides the body before the dialog goes.
        for (const char* tag : {kLoading, kNetworkError, kUnavailable})
            t.WriteContent(std::string("Dialogs/") + tag + ".json",
                           std::string(R"({"name": ")") + tag + R"(", "tag": ")" + tag +
                               R"(", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
                                   "children": [{"name": "Body", "id": "body", "rect": {}, "components": [{"type": "TweenSetting"}],
                                   "children": [{"name": "Close", "rect": {"size": [100, 100]},
                                       "components": [{"type": "Image"}, {"type": "CloseLoadingAdFailed", "deleteTargetTweenSetting": "#body"}]}]}]})");
    }
    // A fresh manager and network state for the next case of a table, in the same world.
    void Reset() {
        // Also runs before the first case, when there is no manager yet. The advert's events are
        // cleared before the manager is destroyed, so a load still in flight has no destroyed
        // object to report to.
        if (manager) {
            if (manager->rewardedAd) manager->rewardedAd->ClearEvents();
            t.world.Destroy(manager->gameObject());
        }
        network.CloseVideo();
        for (const char* tag : {kLoading, kNetworkError, kUnavailable})
            for (auto* dialog : t.world.FindGameObjectsWithTag(tag)) t.world.Destroy(*dialog);
        // The destroys take effect in this frame. It has to pass before the next Start, whose
        // manager would otherwise find the old one and remove itself.
        t.FramesWithAds(1);
        manager = nullptr;
        // Cleared after the frame, so that events caused by closing the old video do not count for
        // the next case.
        published.clear();
        t.device.SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        network.SetFill(true);
    }

    // For the cases of the tables, which step the fixture they are given.
    void Frames(int n) { t.FramesWithAds(n); }
    void Seconds(double s) { t.SecondsWithAds(s); }
    void Until(const std::function<bool()>& done) { ASSERT_TRUE(t.UntilWithAds(done)); }

    // The manager, created and initialised; with `switches.video` until the first video load has
    // been asked for.
    AdManager& Start(Switches s = {}) {
        auto flag = [](bool b) { return b ? "true" : "false"; };
        // The file is written anew with the switches of this call, and stays behind for a test
        // that creates a second manager from it.
        t.WriteContent("AdManager.json", std::string(R"({"name": "AdManager", "components": [{"type": "AdManager",
            "_doUseTopBanner": )") + flag(s.topBanner) + R"(, "_doUseBottomBanner": )" + flag(s.bottomBanner) +
                                             R"(, "_doUseInterstitial": )" + flag(s.interstitial) + R"(, "_doUseVideo": )" +
                                             flag(s.video) + R"(,
            "_adLoadingCanvasPrefab": "Dialogs/AdLoadingCanvas", "_networkErrorCanvasPrefab": "Dialogs/NetworkErrorCanvas",
            "_failedToGetAdCanvasPrefab": "Dialogs/FailedToGetAdCanvas"}]})");
        manager = t.world.Instantiate("AdManager").GetComponent<AdManager>();
        // The three streams write to one list, so a test can check their order relative to each
        // other. The target is added as its number: WatchHint gives "complete 1", ReleaseOmake
        // "complete 3". AddTo ties the subscriptions to the manager, so each new one starts
        // without the old listeners.
        manager->compWatchVideoAdSubject.Subscribe([this](RewardTargetType r) { published.push_back("complete " + std::to_string(int(r))); }).AddTo(*manager);
        manager->closeVideoAdSubject.Subscribe([this](Platform::Unit) { published.push_back("close"); }).AddTo(*manager);
        manager->failToLoadVideoAdSubject.Subscribe([this](Platform::Unit) { published.push_back("fail"); }).AddTo(*manager);
        // 0.2 s of start-up and the 3 s delay end at 3.2 s, so with video on the first load has
        // run for about 0.05 s on return.
        t.SecondsWithAds(3.25);  // initialisation, then the first requests 3 s later
        return *manager;
    }

    // ---- the states of the rewarded video
    void Empty() { Start(); }  // no video, nothing in flight
    void Loading() {  // a load in flight, nobody waiting
        Start({.video = true});
        ASSERT_TRUE(manager->isLoadingReward);
    }
    // With video switched off nothing loads in the background, so the request itself starts the
    // load and almost the whole 1 s is still to come.
    void LoadingForRequest() {  // a load in flight for a show request
        Start();
        manager->RewardBasedVideoShow(RewardTargetType::WatchHint);
        t.FramesWithAds(1);
    }
    void RetryWait() {  // a failed background load, retried in 3 s
        // Set before the start, because the first load is already in flight when Start returns.
        // Once the flag falls, one more frame lets the manager act on the failure and begin its
        // wait.
        network.FailNextLoad();
        Loading();
        Until([&] { return !manager->isLoadingReward; });
        t.FramesWithAds(1);
    }
    void Ready() {
        Start({.video = true});
        Until([&] { return manager->rewardedAd && manager->rewardedAd->IsLoaded(); });
    }
    void Showing() {
        Ready();
        manager->RewardBasedVideoShow(RewardTargetType::WatchHint);
        t.FramesWithAds(2);
    }
    void Offline() { t.device.SetInternetReachability(NetworkReachability::NotReachable); }

    std::set<std::string> OpenDialogs() const {
        // A set hides duplicates, so a test that cares about a second copy uses Copies instead.
        std::set<std::string> out;
        for (const char* tag : {kLoading, kNetworkError, kUnavailable})
            for (size_t i = 0; i < t.world.FindGameObjectsWithTag(tag).size(); ++i) out.insert(tag);
        return out;
    }
    size_t Copies(const char* tag) const { return t.world.FindGameObjectsWithTag(tag).size(); }

    enum class Video { Empty, Loading, RetryWait, Ready, Showing };
    // What the rewarded video is doing; a retry wait shows as a load starting within 3 s.
    Video State() {
        // No flag tells a retry wait from an empty manager, so the last two are told apart by
        // letting 3.05 s pass, just over the 3 s wait, and looking for a new load. That changes
        // the manager, so this has to be the last check of a case.
        if (network.IsCovering()) return Video::Showing;
        if (manager->rewardedAd && manager->rewardedAd->IsLoaded()) return Video::Ready;
        if (manager->isLoadingReward) return Video::Loading;
        t.SecondsWithAds(3.05);
        return manager->isLoadingReward ? Video::RetryWait : Video::Empty;
    }

    Platform::SimulatedAdNetwork& network = t.run->Get<Platform::SimulatedAdNetwork>();
    AdManager* manager = nullptr;
    std::vector<std::string> published;
    Platform::LogCapture log;
};

// Each row puts a new manager into one state, fires one event and states what must be seen
// afterwards. The retry count is part of it: during a retry wait an online request keeps the count
// at 1, while an offline one leaves 0.
TEST_F(AdManagerTest, RewardedVideoStateTable) {
    struct Row {
        const char* name;
        void (AdManagerTest::*arrange)();
        std::function<void(AdManagerTest&)> event;
        Video next;
        bool waiting;  // doDisplayLoadingRewardedAd
        int retries;
        std::set<std::string> dialogs;
        std::vector<std::string> published;
    };
    auto show = [](AdManagerTest& f) { f.manager->RewardBasedVideoShow(RewardTargetType::WatchAnswer); };
    auto offlineShow = [show](AdManagerTest& f) {
        f.Offline();
        show(f);
    };
    auto load = [](AdManagerTest& f) { f.Seconds(1.05); };  // the latency, then the next frame
    const std::vector<Row> rows = {
        {"empty, show offline", &AdManagerTest::Empty, offlineShow, Video::Empty, false, 0, {kNetworkError}, {}},
        {"loading, show offline", &AdManagerTest::Loading, offlineShow, Video::Loading, false, 0, {kNetworkError}, {}},
        {"retry wait, show offline", &AdManagerTest::RetryWait, offlineShow, Video::RetryWait, false, 0, {kNetworkError}, {}},
        {"empty, show", &AdManagerTest::Empty, show, Video::Loading, true, 0, {kLoading}, {}},
        {"loading, show", &AdManagerTest::Loading, show, Video::Loading, true, 0, {kLoading}, {}},
        {"loading for a request, loaded", &AdManagerTest::LoadingForRequest, load, Video::Showing, true, 0, {}, {}},
        {"loading, loaded", &AdManagerTest::Loading, load, Video::Ready, false, 0, {}, {}},
        {"loading for a request, fails offline", &AdManagerTest::LoadingForRequest,
         [load](AdManagerTest& f) {
             // Being offline when the load ends is all that makes it fail here. The manager then
             // gives up at once: no retry, and the network error dialog takes the place of the
             // loading one.
             f.Offline();
             load(f);
         },
         Video::Empty, false, 0, {kNetworkError}, {}},
        {"loading for a request, fails", &AdManagerTest::LoadingForRequest,
         [load](AdManagerTest& f) {
             f.network.FailNextLoad();
             load(f);
         },
         Video::RetryWait, true, 1, {kLoading}, {}},
        {"loading for a request, fails a third time", &AdManagerTest::LoadingForRequest,
         [](AdManagerTest& f) {
             // Measured from the request, the load fails at 1 s, the retries start at 4 and 8 s
             // and fail at 5 and 9 s, so 9.05 s just covers the third failure.
             f.network.SetFill(false);
             f.Seconds(1.05 + 2 * 4.0);  // the load and two retries, each 3 s after a failure
         },
         Video::Empty, false, 0, {kUnavailable}, {"fail"}},
        {"loading, fails a third time", &AdManagerTest::Loading,
         [](AdManagerTest& f) {
             // The same three failures, but nobody is waiting, so they open no dialog and publish
             // nothing.
             f.network.SetFill(false);
             f.Seconds(1.05 + 2 * 4.0);
         },
         Video::Empty, false, 0, {}, {}},
        {"retry wait, timer", &AdManagerTest::RetryWait, [](AdManagerTest& f) { f.Seconds(3.0); }, Video::Loading, false, 1, {}, {}},
        {"retry wait, show", &AdManagerTest::RetryWait, show, Video::Loading, true, 1, {kLoading}, {}},
        {"ready, show", &AdManagerTest::Ready, show, Video::Showing, true, 0, {}, {}},
        {"showing, watched to the end", &AdManagerTest::Showing,
         [](AdManagerTest& f) {
             // Watching to the end does not close the video: only the completion is published, and
             // it still covers the game.
             f.network.WatchToEnd();
             f.Frames(2);
         },
         Video::Showing, true, 0, {}, {"complete 1"}},
        {"showing, closed", &AdManagerTest::Showing,
         [](AdManagerTest& f) {
             f.network.CloseVideo();
             f.Frames(2);
         },
         Video::Loading, false, 0, {}, {"close"}},
        {"ready, show fails", &AdManagerTest::Ready,
         [show](AdManagerTest& f) {
             // A video that fails to show does not end the request: it goes on waiting, behind the
             // loading dialog, for a new load.
             f.network.FailNextShow();
             show(f);
         },
         Video::Loading, true, 0, {kLoading}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Reset();
        (this->*row.arrange)();
        published.clear();
        row.event(*this);
        t.FramesWithAds(2);
        EXPECT_EQ(manager->doDisplayLoadingRewardedAd, row.waiting);
        EXPECT_EQ(manager->retryCountOfRewardLoading, row.retries);
        EXPECT_EQ(OpenDialogs(), row.dialogs);
        EXPECT_EQ(published, row.published);
        EXPECT_EQ(State(), row.next);
    }
}

// The SDK's notifications change only flags where they arrive; the dialogs, the music, the
// streams and the next requests wait for the next frame on the main thread.
TEST_F(AdManagerTest, NotificationsChangeOnlyFlagsUntilTheNextFrame) {
    LoadingForRequest();
    ASSERT_EQ(OpenDialogs(), std::set<std::string>{kLoading});
    // The state helper has already run one frame, and 0.95 s more stops short of the end of the
    // load. The last 0.05 s moves the network's clock alone, with no world frame in between.
    t.SecondsWithAds(0.95);
    network.Advance(0.05);  // the load completes on the network's thread
    network.WaitUntilDelivered();
    EXPECT_FALSE(manager->isLoadingReward) << "the flag changes at once";
    EXPECT_TRUE(manager->doDisplayLoadingRewardedAd);
    EXPECT_FALSE(network.IsCovering()) << "showing waits for the main thread";
    EXPECT_TRUE(log.Contains("Reward ad Succeeded to load"));
    t.world.Tick(Testing::TestWorld::kFrame);
    EXPECT_TRUE(network.IsCovering());

    // Both notifications arrive before the next tick, which lets the test see whether their order
    // survives the wait.
    network.WatchToEnd();
    network.CloseVideo();
    network.WaitUntilDelivered();
    EXPECT_FALSE(manager->doDisplayLoadingRewardedAd) << "the close clears the flag where it arrives";
    EXPECT_TRUE(published.empty());
    EXPECT_FALSE(log.Contains("Finish reward ad"));
    std::thread::id publishedOn;
    auto watch = manager->compWatchVideoAdSubject.Subscribe([&](RewardTargetType) { publishedOn = std::this_thread::get_id(); });
    t.world.Tick(Testing::TestWorld::kFrame);
    EXPECT_EQ(published, (std::vector<std::string>{"complete 1", "close"})) << "in the order reported, on the next frame";
    EXPECT_EQ(publishedOn, std::this_thread::get_id());
    EXPECT_TRUE(manager->isLoadingReward) << "the next video loads after the close";
}

TEST_F(AdManagerTest, MusicPausesForAVideoAndResumesOnlyIfItWasPlaying) {
    AudioManager& music = *audio;
    for (bool playing : {true, false}) {
        SCOPED_TRACE(playing ? "music playing" : "music stopped");
        if (playing) music.BGMLoadAndPlay("Forest");
        if (!manager) Ready();
        // On the second pass there is already a manager, and the close of the first video started
        // the load awaited here.
        Until([&] { return manager->rewardedAd && manager->rewardedAd->IsLoaded(); });
        manager->RewardBasedVideoShow(RewardTargetType::GetKey);
        EXPECT_TRUE(OpenDialogs().empty()) << "a loaded video opens no dialog";
        // Checked before a frame has run: the request itself stops the music.
        EXPECT_FALSE(music.IsPlayBGM());
        t.FramesWithAds(2);
        network.CloseVideo();
        t.FramesWithAds(2);
        EXPECT_EQ(music.IsPlayBGM(), playing);
        EXPECT_EQ(published, std::vector<std::string>{"close"}) << "a video closed early publishes only the close";
        published.clear();
        music.BGMStop();
    }
}

TEST_F(AdManagerTest, TwoRequestsWhileLoadingShowOneVideoForTheLatestTarget) {
    Loading();
    const auto ad = manager->rewardedAd;
    manager->RewardBasedVideoShow(RewardTargetType::WatchHint);
    manager->RewardBasedVideoShow(RewardTargetType::ReleaseOmake);
    t.FramesWithAds(1);
    EXPECT_EQ(manager->rewardedAd, ad) << "no second load";
    EXPECT_EQ(Copies(kLoading), 1u) << "one loading dialog";
    t.SecondsWithAds(1.0);
    ASSERT_TRUE(network.IsCovering());
    network.WatchToEnd();
    network.CloseVideo();
    t.FramesWithAds(2);
    EXPECT_EQ(published, (std::vector<std::string>{"complete 3", "close"}));
}

TEST_F(AdManagerTest, AWaitingRequestGivesUpAfterTwoRetriesThreeSecondsApart) {
    Start();
    network.SetFill(false);
    manager->RewardBasedVideoShow(RewardTargetType::GetKey);
    std::vector<double> loads;
    // The limit of 900 frames ends the loop if the manager never gives up. A load is recorded at
    // the frame in which its log line is added.
    for (int i = 0; i < 900 && published.empty(); ++i) {
        const int before = log.Count("RequestRewardBasedVideo");
        t.FramesWithAds(1);
        if (log.Count("RequestRewardBasedVideo") > before) loads.push_back(t.world.Time());
        if (published.empty()) {
            EXPECT_EQ(OpenDialogs(), std::set<std::string>{kLoading});
        }
    }
    // The first load was requested before the loop, so the loop cannot see it; it is put in by
    // hand at 3.25 s, when the start-up wait ended. The gap checked below is 1 s of loading plus 3
    // s of waiting, 4 s.
    loads.insert(loads.begin(), 3.25);
    ASSERT_EQ(loads.size(), 3u) << "the first load and two retries";
    EXPECT_NEAR(loads[2] - loads[1], 4.0, 0.05) << "each retry 3 s after the failure of the last load";
    EXPECT_EQ(published, std::vector<std::string>{"fail"});
    EXPECT_EQ(log.Count("No more retry"), 1);
    t.FramesWithAds(30);
    EXPECT_EQ(OpenDialogs(), std::set<std::string>{kUnavailable}) << "the unavailable dialog replaces the loading dialog";
}

TEST_F(AdManagerTest, ARetryCountLeftByABackgroundFailureShortensTheNextRequest) {
    // One background failure sets the count to 1, and the successful retry leaves it there. When
    // the later request also fails to load, only one of the usual two retries is left, so it gives
    // up after two loads instead of three.
    network.FailNextLoad();
    Start({.video = true});
    Until([&] { return manager->rewardedAd && manager->rewardedAd->IsLoaded(); });
    EXPECT_EQ(manager->retryCountOfRewardLoading, 1) << "a successful load does not reset the count";
    // A failed show makes the request wait for a new load, which fails from now on.
    network.SetFill(false);
    network.FailNextShow();
    manager->RewardBasedVideoShow(RewardTargetType::GetKey);
    Until([&] { return !published.empty(); });
    EXPECT_EQ(published, std::vector<std::string>{"fail"});
    EXPECT_EQ(log.Count("Reward ad failed to load: No fill: no ad is available for this request."), 2)
        << "the request's load and one retry";
}

TEST_F(AdManagerTest, ErrorTestSwitchRunsTheFailureHandlingWithoutTheNetwork) {
    Platform::DeploymentSettings settings = Platform::DeploymentSettings::Current();
    settings.ads.isErrorTest = true;
    t.UseSettings(settings);
    Start({true, true, true, true});
    t.SecondsWithAds(2);
    EXPECT_TRUE(network.Banners({0, 0, 1080, 1920}).empty()) << "banners are never shown";
    EXPECT_FALSE(log.Contains("Show Top Banner"));
    manager->RewardBasedVideoShow(RewardTargetType::WatchHint);
    Until([&] { return !published.empty(); });
    EXPECT_EQ(published, std::vector<std::string>{"fail"});
    EXPECT_TRUE(log.Contains("Reward ad failed to Show: "));
    EXPECT_TRUE(log.Contains("Reward ad failed to load: "));
    t.FramesWithAds(30);
    EXPECT_EQ(OpenDialogs(), std::set<std::string>{kUnavailable});
}

TEST_F(AdManagerTest, UnitIdsFollowTheTestSwitches) {
    struct Case {
        bool isTest, isLoadErrorTest;
        std::string video;
    };
    for (const Case& c : {Case{false, false, "video-id"}, Case{true, false, "test-video"}, Case{true, true, "error_test"}}) {
        SCOPED_TRACE(c.video);
        Reset();
        Platform::DeploymentSettings settings = Platform::DeploymentSettings::Current();
        settings.ads.isTest = c.isTest;
        settings.ads.isLoadErrorTest = c.isLoadErrorTest;
        t.UseSettings(settings);
        Start({.video = true});
        EXPECT_EQ(manager->rewardedAd->UnitId(), c.video);
    }
    // error_test fails through the network's own failure notification.
    t.SecondsWithAds(1.1);
    // The log spans all three managers, but the first two were replaced long before their 1 s load
    // could end.
    EXPECT_FALSE(log.Contains("Reward ad Succeeded to load"));
}

TEST_F(AdManagerTest, StartUpLogsTheAdaptersThenRequestsAndShowsBannersInOrder) {
    Start({true, true, true, true});
    const std::vector<std::string> expected = {"map", std::string(29, '-'), "Key: LocalAdNetwork", "Value: Ready",
                                               "Adapter: LocalAdNetwork is initialized.", "RequestRewardBasedVideo"};
    std::vector<std::string> seen;
    // Keeps the listed lines in the order logged and drops the others, so the comparison catches a
    // missing, repeated or misplaced line.
    for (const std::string& line : log.Texts())
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) seen.push_back(line);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(manager->isLoadingInterstitial);
    t.SecondsWithAds(1.05);
    EXPECT_TRUE(log.Contains("Show Top Banner"));
    EXPECT_TRUE(log.Contains("Show Bottomm Banner"));
    EXPECT_EQ(network.Banners({0, 0, 540, 960}).size(), 2u);
    EXPECT_TRUE(log.Contains("Interstitial ad succeed to load"));
    // The two values lie just outside the two banner positions, one at either end.
    EXPECT_THROW(manager->ShowBanner(static_cast<BannerPos>(2)), std::out_of_range);
    EXPECT_THROW(manager->BannerViewHide(static_cast<BannerPos>(-1)), std::out_of_range);
    manager->BannerViewHide(BannerPos::Top);
    manager->BannerDestory(BannerPos::Bottom);
    EXPECT_TRUE(network.Banners({0, 0, 540, 960}).empty());
}

TEST_F(AdManagerTest, AnInterstitialThatCannotLoadIsRequestedEveryTenSeconds) {
    network.SetFill(false);
    Start({.interstitial = true});
    // Each round takes 11 s, 1 s to fail and 10 s to wait, so the fourth failure falls at 34 s and
    // a fifth would come at 45 s.
    t.SecondsWithAds(35);
    EXPECT_EQ(log.Count("Interstitial ad failed to load"), 4) << "at 1, 12, 23 and 34 s after the first request";
}

TEST_F(AdManagerTest, DisplayingAnOpenDialogMakesNoSecondCopy) {
    Start();
    Offline();
    manager->RewardBasedVideoShow(RewardTargetType::GetKey);
    manager->RewardBasedVideoShow(RewardTargetType::GetKey);
    t.FramesWithAds(1);
    EXPECT_EQ(Copies(kNetworkError), 1u);
    EXPECT_EQ(log.Count("ネットワークに接続して下さいダイアログ表示"), 2);
    EXPECT_TRUE(published.empty()) << "nothing is published offline";
    // The dialog's close button hides it and destroys it.
    t.Tap(*t.world.FindWithTag(kNetworkError)->Find("Body/Close"));
    t.FramesWithAds(2);
    EXPECT_EQ(Copies(kNetworkError), 0u);
}

// Interstitial pacing: one interstitial per return to the foreground, none after an advert of
// the app's own.
TEST_F(AdManagerTest, AReturnToTheAppShowsALoadedInterstitialUnlessAnAdvertCoveredIt) {
    t.WriteContent("Pacing.json", R"({"name": "Pacing", "components": [{"type": "InterstitialAdController"}]})");
    t.world.Instantiate("Pacing");
    AudioManager& music = *audio;
    music.BGMLoadAndPlay("Forest");
    network.SetFill(false);
    Start({.interstitial = true, .video = true});
    t.FramesWithAds(2);
    // Pausing and resuming stands for leaving the app and coming back; the frames after it let the
    // controller's show take effect.
    auto comeBack = [&] {
        t.world.SetPaused(true);
        t.world.SetPaused(false);
        t.FramesWithAds(2);
    };
    comeBack();
    EXPECT_TRUE(log.Contains("pauseStatus : True"));
    EXPECT_TRUE(log.Contains("Can't Show Interstitial")) << "nothing loaded: only a request";
    EXPECT_FALSE(network.IsCovering());

    network.SetFill(true);
    // 12 s is enough for a further attempt, 10 s of waiting and 1 s of loading, should the one in
    // flight bring nothing.
    t.SecondsWithAds(12);
    ASSERT_TRUE(manager->interstitial->IsLoaded());
    comeBack();
    ASSERT_TRUE(network.IsCovering());
    EXPECT_EQ(network.Video()->format, Platform::AdFormat::Interstitial);
    EXPECT_FALSE(music.IsPlayBGM());
    network.CloseVideo();
    comeBack();  // the return from the advert only consumes the mark
    EXPECT_FALSE(network.IsCovering());
    EXPECT_TRUE(music.IsPlayBGM()) << "the music resumes after the interstitial";
    EXPECT_FALSE(manager->isWatchingAd);

    t.SecondsWithAds(1.1);
    comeBack();  // the next return shows the next interstitial
    EXPECT_TRUE(network.IsCovering());
    network.CloseVideo();
    // Uses up the mark left by this interstitial, so that the rewarded video below is what holds
    // back the last one.
    comeBack();

    Until([&] { return manager->rewardedAd && manager->rewardedAd->IsLoaded(); });
    manager->RewardBasedVideoShow(RewardTargetType::GetKey);
    t.FramesWithAds(2);
    network.CloseVideo();
    // Time for an interstitial to load, so its absence is due to the rewarded video and not to an
    // empty network.
    t.SecondsWithAds(1.1);
    comeBack();
    EXPECT_FALSE(network.IsCovering()) << "no interstitial after a rewarded video";
}

TEST_F(AdManagerTest, TheConsentDialogsCloseButtonOnlyGivesFeedback) {
    Platform::GameObject& dialog = Ui("Att", R"({"name": "Body", "id": "body", "rect": {}, "components": [{"type": "TweenSetting"}],
        "children": [{"name": "Close", "rect": {"size": [100, 100]}, "components": [{"type": "Image"},
            {"type": "CloseAttDialog", "_tweenSetting": "#body", "targetClip": "Sounds/Tap"}]}]})");
    t.FramesWithAds(2);
    t.Tap(*dialog.Find("Body/Close"));
    t.FramesWithAds(2);
    // Despite the button's component, the dialog stays: a press plays the clip and nothing is
    // destroyed.
    EXPECT_FALSE(dialog.IsDestroyRequested());
    EXPECT_EQ(Sounding(audio->SESource), std::vector<std::string>{"Sounds/Tap"}) << "the press feedback";
}

TEST_F(AdManagerTest, ALaterManagerRemovesItselfAndAConsentStatusIsLogged) {
    AdManager& first = Start();
    Platform::GameObject& second = t.world.Instantiate("AdManager");
    // Requested while the object is being created, before a frame has run, so the first manager
    // remains the instance.
    EXPECT_TRUE(second.IsDestroyRequested());
    t.FramesWithAds(1);
    EXPECT_EQ(AdManager::Instance(), &first);
    first.InitMobileAds(3);
    EXPECT_TRUE(log.Contains("ATT最新状況 --> 3"));
}

}  // namespace
