// The advertising SDK as the game sees it: initialisation with a per-adapter status report,
// banner views at the top or bottom of the screen with the adaptive full-width size, interstitial
// and rewarded ads for a unit id, each loaded with an empty request, asked whether it is loaded,
// shown, hidden (banners) and destroyed. What happens to an ad arrives as notifications, which
// the SDK calls on a thread of its own, never the main thread; handlers must only record what
// happened and hand the rest to the main thread. The advertising SDK of the run is
// AdvertisingSdk::Current().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/run_service.h"

namespace Quillon::Platform {

// A load request; the game asks for no targeting, so it carries nothing.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
    const std::string& GetMessage() const { return message; }
};

struct Reward {
    std::string type;
    double amount = 0;
};

enum class AdPosition { Top, Bottom };

// In screen pixels.
struct AdSize {
    // As the width of an adaptive banner: as wide as the screen's safe area.
    static constexpr int FullWidth = -1;
    int width = 0;
    int height = 0;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
};

// Each adapter's name and state, as the initialisation completion reports them.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapterStatusMap;
};

// The notifications of one ad. Any of them may be empty.
struct AdEvents {
    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void(const Reward&)> OnUserEarnedReward;
};

class Ad {
public:
    explicit Ad(std::string unitId) : unitId_(std::move(unitId)) {}
    virtual ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    const std::string& UnitId() const { return unitId_; }

    // Replaces the handlers. Once this returns no earlier handler runs any more: one that is
    // running on the SDK's thread is waited for. Safe to call from any thread.
    void SetEvents(AdEvents events);
    void ClearEvents() { SetEvents({}); }

    virtual void LoadAd(const AdRequest& request) = 0;
    // True from the load notification until the ad is shown.
    virtual bool IsLoaded() const = 0;
    // The ad is gone for good: nothing of it shows and no notification of it follows.
    virtual void Destroy() = 0;

protected:
    // For the SDK's thread: calls one handler, if set, with the handlers locked.
    template <class... Args, class... Values>
    void Notify(std::function<void(Args...)> AdEvents::*handler, Values&&... values) {
        std::lock_guard lock(eventsMutex_);
        if (const auto& f = events_.*handler) f(std::forward<Values>(values)...);
    }

private:
    std::string unitId_;
    std::recursive_mutex eventsMutex_;  // a handler may replace the handlers
    AdEvents events_;
};

class BannerView : public Ad {
public:
    using Ad::Ad;
    // A banner is on the screen while it is loaded and shown (and not hidden since).
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// An interstitial or a rewarded video: covers the whole screen while it shows.
class FullScreenAd : public Ad {
public:
    using Ad::Ad;
    // Opening follows, or failed-to-show when the ad is not loaded or cannot be shown.
    virtual void Show() = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
};

// Reports the user-earned-reward notification when watched to its end, before the close.
class RewardedAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
};

class AdvertisingSdk : public RunService<AdvertisingSdk> {
public:
    static constexpr const char* kNoCurrent = "no advertising SDK is set up";
    AdvertisingSdk() = default;
    virtual ~AdvertisingSdk();

    // `onInitialized` runs once, on the SDK's thread, when every adapter has reported.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onInitialized) = 0;
    // The adaptive banner size anchored to a screen edge for the current orientation;
    // AdSize::FullWidth asks for the whole width of the safe area.
    virtual AdSize CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
};

}  // namespace Quillon::Platform
