/*
 * Drives the simulated ad network by hand: time moves only when a test advances it, and
 * notifications come back on a thread of the network's own. A test creates an ad, attaches a
 * recorder, loads it, steps past the latency and then compares what was reported, in order.
 * Stepping also waits for delivery, so an empty record means that nothing was sent rather than
 * that it has yet to arrive. The last test runs a whole host instead and checks that a covering
 * advert pauses the app and that its close control resumes it.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/ads/simulated_ad_network.h"
#include "platform/core/world.h"
#include "platform/device/headless_device.h"
#include "platform/host/headless_host.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;

namespace {

// What one ad reported, in order, and on which threads.
struct Recorder {
    // Guards both lists, since the handlers write on the network's thread while the test reads on
    // its own.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    // The handlers are given by position, so their order must match the fields of AdEvents. They
    // capture this recorder, which therefore has to outlive the ad's notifications.
    AdEvents Events() {
        auto note = [this](std::string what) {
            std::lock_guard lock(mutex);
            events.push_back(std::move(what));
            threads.push_back(std::this_thread::get_id());
        };
        return {[note] { note("loaded"); }, [note](const AdError& e) { note("failed to load: " + std::to_string(e.code)); },
                [note] { note("opening"); },      [note] { note("closed"); },
                [note](const AdError& e) { note("failed to show: " + std::to_string(e.code)); },
                [note](const Reward& r) { note("reward " + r.type); }};
    }
    // Empties the events but leaves `threads` alone, so each check sees only what is new while the
    // thread ids of earlier notifications remain.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }
};

class SimulatedAdNetworkTest : public ::testing::Test {
protected:
    // Advancing alone would leave notifications in flight on the other thread; waiting for them
    // makes the next Take give the same result on every run.
    void Step(double seconds) {
        network.Advance(seconds);
        network.WaitUntilDelivered();
    }
    // Returns an ad that is ready to show. The step equals the one-second latency, and the
    // "loaded" entry is taken out so that a test's list starts with what it does itself.
    std::shared_ptr<RewardedAd> LoadedVideo(Recorder& r) {
        auto ad = network.CreateRewardedAd("video");
        ad->SetEvents(r.Events());
        ad->LoadAd({});
        Step(1.0);
        r.Take();
        return ad;
    }

    Quillon::Testing::TestWorld run;
    HeadlessDevice& device = run.device;
    // Rounded times, so tests can step right up to a limit: loads take 1 second, initialisation
    // 0.2 and a rewarded video 10.
    SimulatedAdNetwork network{{.loadLatencySeconds = 1.0, .fill = true, .initializationSeconds = 0.2, .interstitialSeconds = 5, .rewardedSeconds = 10}};
};

TEST_F(SimulatedAdNetworkTest, LoadsFillAfterTheLatencyOrFailByTheSettings) {
    struct Case {
        const char* name;
        std::string unitId;
        std::function<void(SimulatedAdNetwork&, HeadlessDevice&)> arrange;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {"fill", "video", [](auto&, auto&) {}, "loaded"},
        {"no fill", "video", [](SimulatedAdNetwork& n, auto&) { n.SetFill(false); }, "failed to load: 3"},
        {"error_test always fails", "error_test", [](auto&, auto&) {}, "failed to load: 1"},
        {"empty unit id", "", [](auto&, auto&) {}, "failed to load: 1"},
        {"offline", "video", [](auto&, HeadlessDevice& d) { d.SetInternetReachability(NetworkReachability::NotReachable); },
         "failed to load: 2"},
        {"failure asked for", "video", [](SimulatedAdNetwork& n, auto&) { n.FailNextLoad(); }, "failed to load: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one network and one device, so what the previous case arranged has to be
        // undone: without this, "no fill" and "offline" would spoil the cases after them.
        network.SetFill(true);
        device.SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        c.arrange(network, device);
        Recorder r;
        auto ad = network.CreateInterstitialAd(c.unitId);
        ad->SetEvents(r.Events());
        ad->LoadAd({});
        // 0.9 stops just short of the latency and the next 0.1 reaches it. Failures are held to
        // the same delay as fills.
        Step(0.9);
        EXPECT_TRUE(r.Take().empty()) << "nothing before the latency";
        Step(0.1);
        EXPECT_EQ(r.Take(), std::vector<std::string>{c.outcome});
        EXPECT_EQ(ad->IsLoaded(), c.outcome == "loaded");
    }
    // A failure asked for is used up by one load.
    Recorder r;
    // The last case asked for a failure and its load consumed it, so this load on the same network
    // must succeed. It also covers banners, which the table leaves out.
    auto ad = network.CreateBannerView("banner", {AdSize::FullWidth, 60}, AdPosition::Top);
    ad->SetEvents(r.Events());
    ad->LoadAd({});
    Step(1.0);
    EXPECT_EQ(r.Take(), std::vector<std::string>{"loaded"});
}

TEST_F(SimulatedAdNetworkTest, NotificationsArriveOnTheNetworksThread) {
    Recorder r;
    auto ad = LoadedVideo(r);
    ad->Show();
    network.WatchToEnd();
    network.CloseVideo();
    network.WaitUntilDelivered();
    ASSERT_EQ(r.Take(), (std::vector<std::string>{"opening", "reward Reward", "closed"}));
    // Take did not clear the thread ids, so the "loaded" notification from LoadedVideo is checked
    // here too.
    for (std::thread::id id : r.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(SimulatedAdNetworkTest, TheVideoCoversTheScreenUntilClosedAndRewardsOnlyAWatchToTheEnd) {
    Recorder r;
    auto ad = LoadedVideo(r);
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up";
    ASSERT_TRUE(network.IsCovering());
    // 9.5 of the 10 seconds leave 0.5. The tolerance allows for rounding in the subtraction.
    Step(9.5);
    EXPECT_NEAR(network.Video()->Remaining(), 0.5, 1e-9);
    EXPECT_EQ(r.Take(), std::vector<std::string>{"opening"});
    Step(0.5);
    EXPECT_EQ(r.Take(), std::vector<std::string>{"reward Reward"}) << "the reward comes at the end, before the close";
    Step(3);
    EXPECT_TRUE(network.IsCovering()) << "a finished video waits for its close control";
    network.CloseVideo();
    network.WaitUntilDelivered();
    EXPECT_EQ(r.Take(), std::vector<std::string>{"closed"});
    EXPECT_FALSE(network.IsCovering());

    // Closed early: no reward.
    auto second = LoadedVideo(r);
    second->Show();
    // Only 2 of the 10 seconds are watched, so closing reports no reward.
    Step(2);
    network.CloseVideo();
    network.WaitUntilDelivered();
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"opening", "closed"}));
}

TEST_F(SimulatedAdNetworkTest, ShowFailsWhenNotLoadedWhenAnotherShowsAndWhenAskedTo) {
    Recorder r, other;
    auto notLoaded = network.CreateInterstitialAd("inter");
    notLoaded->SetEvents(r.Events());
    notLoaded->Show();
    network.WaitUntilDelivered();
    EXPECT_EQ(r.Take(), std::vector<std::string>{"failed to show: 4"});

    auto first = LoadedVideo(r);
    auto second = LoadedVideo(other);
    first->Show();
    // The second ad is loaded, so only the video already on the screen can make it fail; its code
    // differs from that of an ad that was not loaded.
    second->Show();
    network.WaitUntilDelivered();
    EXPECT_EQ(other.Take(), std::vector<std::string>{"failed to show: 5"});
    // The first video must be gone before the third is shown, or the third would fail for that
    // reason instead. What the first one reported to `r` is removed by the Take inside
    // LoadedVideo.
    network.CloseVideo();

    auto third = LoadedVideo(r);
    network.FailNextShow();
    third->Show();
    network.WaitUntilDelivered();
    EXPECT_EQ(r.Take(), std::vector<std::string>{"failed to show: 0"});
    EXPECT_FALSE(network.IsCovering());
    EXPECT_FALSE(third->IsLoaded()) << "a failed show uses the ad up, so a new one must be loaded";
}

TEST_F(SimulatedAdNetworkTest, DestroyedOrDetachedAdsReportNothingMore) {
    Recorder r;
    auto destroyed = network.CreateRewardedAd("video");
    destroyed->SetEvents(r.Events());
    destroyed->LoadAd({});
    // Destroyed while its load is still pending. The step of 2 seconds below is well past the
    // latency, so a late "loaded" would have shown up.
    destroyed->Destroy();
    auto detached = network.CreateRewardedAd("video");
    detached->SetEvents(r.Events());
    detached->LoadAd({});
    detached->ClearEvents();
    Step(2);
    EXPECT_TRUE(r.Take().empty());
    EXPECT_FALSE(destroyed->IsLoaded());

    auto showing = LoadedVideo(r);
    showing->Show();
    // Destroying an ad that is on the screen also uncovers it, without a call to CloseVideo.
    showing->Destroy();
    EXPECT_FALSE(network.IsCovering());
}

TEST_F(SimulatedAdNetworkTest, LoadedBannersAreStripsAtTheEdgesOfTheSafeArea) {
    const Rect safe{0, 40, 540, 880};
    device.SetScreen({540, 960, safe});
    const AdSize adaptive = network.CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
    EXPECT_EQ(adaptive.width, AdSize::FullWidth);
    // 540 / 8 is 67.5, and the fraction is dropped.
    EXPECT_EQ(adaptive.height, 67) << "an eighth of the safe area's width";
    auto top = network.CreateBannerView("top", adaptive, AdPosition::Top);
    auto bottom = network.CreateBannerView("bottom", adaptive, AdPosition::Bottom);
    top->LoadAd({});
    bottom->LoadAd({});
    top->Show();
    Step(1);
    EXPECT_EQ(network.Banners(safe).size(), 1u) << "only a banner that is loaded and shown";
    bottom->Show();
    EXPECT_EQ(network.Banners(safe).size(), 2u);
    // Showing a banner that is already visible must not add a second strip.
    top->Show();
    bottom->Show();
    const auto banners = network.Banners(safe);
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].rect, (Rect{0, 40, 540, 67}));
    // The safe area runs from 40 to 40 + 880 = 920, so the bottom strip starts at 920 - 67 = 853,
    // not at the screen's lower edge of 960.
    EXPECT_EQ(banners[1].rect, (Rect{0, 920 - 67, 540, 67}));
    top->Hide();
    EXPECT_EQ(network.Banners(safe).size(), 1u);
    top->Show();
    // A hidden banner comes back with Show, while a destroyed one is gone for good, so only the
    // top strip is left.
    bottom->Destroy();
    ASSERT_EQ(network.Banners(safe).size(), 1u);
    EXPECT_EQ(network.Banners(safe)[0].unitId, "top");
}

TEST_F(SimulatedAdNetworkTest, InitialisationReportsEachAdapterOnTheNetworksThread) {
    std::mutex m;
    std::vector<std::pair<std::string, AdapterState>> seen;
    std::thread::id thread;
    network.Initialize([&](const InitializationStatus& status) {
        // The callback runs on the network's thread, so it locks and only stores; the expectations
        // are checked on the test's thread after Step has waited for it.
        std::lock_guard lock(m);
        thread = std::this_thread::get_id();
        for (const auto& [name, adapter] : status.adapterStatusMap) seen.emplace_back(name, adapter.initializationState);
    });
    Step(0.1);
    EXPECT_TRUE(seen.empty());
    Step(0.1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::pair<std::string, AdapterState>{SimulatedAdNetwork::kAdapterName, AdapterState::Ready}));
    EXPECT_NE(thread, std::this_thread::get_id());
}

// The host pauses the app while a full-screen advert covers it, gives it the contacts meanwhile,
// and resumes the app when it closes.
class PauseProbe : public Component {
public:
    // Must be set before the first pause or resume, because OnPause writes through it unchecked.
    std::vector<bool>* seen = nullptr;

protected:
    void OnPause(bool paused) override { seen->push_back(paused); }
};

TEST(AdOverlayHostTest, ACoveringVideoPausesTheAppAndItsCloseControlResumesIt) {
    Quillon::Testing::TempDir data;
    HeadlessHost host(RunBuilder().DataFolder(data.Path()).ContentFolder(data.Path()).Build());
    host.run().Get<HeadlessDevice>().SetScreenSize(540, 960);
    std::vector<bool> pauses;
    host.world().CreateObject("probe").AddComponent<PauseProbe>().seen = &pauses;
    std::vector<std::string> events;
    auto ad = host.ads().CreateInterstitialAd("inter");
    AdEvents handlers;
    handlers.OnAdLoaded = [&] { events.push_back("loaded"); };
    handlers.OnAdOpening = [&] { events.push_back("opening"); };
    handlers.OnAdClosed = [&] { events.push_back("closed"); };
    ad->SetEvents(handlers);
    ad->LoadAd({});
    host.Seconds(1.1);
    ad->Show();
    // The pause is checked after the host has run a frame with the video up.
    host.Frames(1);
    EXPECT_TRUE(host.world().IsPaused());
    EXPECT_EQ(pauses, std::vector<bool>{true});

    host.Tap({270, 480});
    EXPECT_TRUE(host.ads().IsCovering()) << "a tap beside the close control does nothing";
    // The button's place comes from the layout function for this screen size, so the tap does not
    // depend on fixed coordinates.
    const Rect close = LayoutAdVideo({540, 960}).closeButton;
    host.Tap({close.x + close.width / 2, close.y + close.height / 2});
    host.Frames(1);
    EXPECT_FALSE(host.ads().IsCovering());
    EXPECT_FALSE(host.world().IsPaused());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

}  // namespace
