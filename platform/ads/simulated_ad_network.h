// The ad network of this build: a local network that behaves as a real one does, so that every
// path of the game's advert handling can be played and tested. Loads take the set latency and
// fill or fail by the settings (offline, no fill, the unit id "error_test", or a failure asked
// for with FailNextLoad); notifications are delivered on the network's own thread. A shown
// interstitial or rewarded ad is a full-screen "video" with a countdown and a close control,
// which the host draws above everything and which covers (pauses) the app until it is closed; a
// rewarded video watched to its end earns its reward before it closes. Loaded banners are strips
// at the top and bottom of the safe area.
//
// The network keeps its own clock, which the host advances every frame (also while the app is
// paused, as a real network goes on while its video covers the app), so headless runs are
// deterministic: a host that waits with WaitUntilDelivered after advancing sees every due
// notification handled before its next frame.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/advertising_sdk.h"
#include "platform/core/math.h"

namespace Quillon::Platform {

struct SimulatedAdSettings {
    double loadLatencySeconds = 1.0;
    bool fill = true;  // false: every load fails with "no fill"
    double initializationSeconds = 0.2;
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 15.0;
};

// The error codes the network reports.
enum class SimulatedAdError {
    InternalError = 0,   // a failure asked for with FailNextLoad or FailNextShow
    InvalidRequest = 1,  // an empty unit id, or "error_test"
    NetworkError = 2,    // the device is offline
    NoFill = 3,
    NotReady = 4,  // shown while not loaded
    AlreadyShowing = 5,
};

enum class AdFormat { Banner, Interstitial, Rewarded };

// A full-screen ad on the screen.
struct AdVideo {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double duration = 0;
    double elapsed = 0;
    bool rewardEarned = false;
    double Remaining() const { return duration > elapsed ? duration - elapsed : 0; }
    bool Finished() const { return elapsed >= duration; }
};

struct AdBanner {
    AdPosition position = AdPosition::Top;
    std::string unitId;
    Rect rect;  // in screen pixels
};

// Screen points and rectangles here are in pixels from the top-left corner, as pointer input's;
// the safe area too. Where the video's parts are on a screen of `screen` pixels:
struct AdVideoLayout {
    Rect closeButton;
    Rect picture;
};
AdVideoLayout LayoutAdVideo(Vector2 screen);

class SimulatedAdNetworkCore;

class SimulatedAdNetwork : public AdvertisingSdk {
public:
    static constexpr const char* kErrorTestUnitId = "error_test";
    static constexpr const char* kAdapterName = "LocalAdNetwork";

    explicit SimulatedAdNetwork(SimulatedAdSettings settings = {});
    ~SimulatedAdNetwork() override;

    // The simulated network of the run, if the run's SDK is one.
    static SimulatedAdNetwork* CurrentSimulated();

    void Initialize(std::function<void(const InitializationStatus&)> onInitialized) override;
    AdSize CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;

    // ---- the host (main thread)
    // Moves the network's clock on: loads complete, the video plays.
    void Advance(double seconds);
    // Blocks until every notification that is due has been handled on the network's thread.
    void WaitUntilDelivered();

    // ---- what is on the screen (main thread)
    std::optional<AdVideo> Video() const;
    bool IsCovering() const { return Video().has_value(); }
    // The visible banners, placed inside the screen's safe area.
    std::vector<AdBanner> Banners(Rect safeArea) const;

    // ---- the player (main thread)
    // The rest of the video plays at once (a rewarded one earns its reward); it stays on the
    // screen until closed.
    void WatchToEnd();
    // The close control: the video goes away, early or not.
    void CloseVideo();
    // A pointer release at a screen point while the video covers the screen; true when the video
    // took it (every point does while it shows), closing it if the point is on the close control.
    bool TapOverVideo(Vector2 point, Vector2 screen);

    // ---- test and walkthrough controls (main thread)
    // The next load (or `count` loads) of any ad to complete fails; the next show of a loaded
    // full-screen ad fails.
    void FailNextLoad() { FailNextLoads(1); }
    void FailNextLoads(int count);
    void FailNextShow();
    void SetFill(bool fill);

private:
    // Shared with the ads, which may outlive the network (they then do nothing).
    std::shared_ptr<SimulatedAdNetworkCore> core_;
};

}  // namespace Quillon::Platform
