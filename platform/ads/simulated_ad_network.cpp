/*
 * Plays the part of an advertising network inside the process, with simulated time and a real
 * second thread for notifications. A request made on the main thread becomes timed work; Advance
 * moves the clock, runs what has come due and settles the outcome, and the result is queued for
 * the worker thread, which calls the ad's handlers. The core holds the clock, both queues and the
 * one full-screen video, while the ads refer to it weakly. Nothing loads until Advance is called,
 * and WaitUntilDelivered lets the caller wait for the handlers to finish.
 */
#include "platform/ads/simulated_ad_network.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/device/device_services.h"

namespace Quillon::Platform {

namespace {

AdError Error(SimulatedAdError code, std::string message) { return {static_cast<int>(code), std::move(message)}; }

// Without device services the device counts as online, so the network also works where none are
// set up.
bool DeviceOnline() {
    DeviceServices* device = DeviceServices::CurrentIfAny();
    return !device || device->IsNetworkReachable();
}

}  // namespace

// On a 1080 by 1920 screen the close button is 118.8 wide with a margin of 43.2, so it starts at x
// = 918; the picture is 972 by 546.75, centred. On a 1920 by 1080 screen the 60% cap cuts the
// height from 972 to 648. The 44 floor keeps the button tappable on small screens.
AdVideoLayout LayoutAdVideo(Vector2 screen) {
    const float unit = std::min(screen.x, screen.y);
    const float close = std::max(44.0f, unit * 0.11f);
    const float margin = unit * 0.04f;
    AdVideoLayout layout;
    layout.closeButton = {screen.x - margin - close, margin, close, close};
    const float width = screen.x * 0.9f;
    const float height = std::min(width * 9.0f / 16.0f, screen.y * 0.6f);
    layout.picture = {(screen.x - width) / 2, (screen.y - height) / 2, width, height};
    return layout;
}

// The network's state. The clock, the queue of timed work, the video on the screen and the
// banners belong to the main thread; the delivery queue is shared with the network's thread,
// which is the only one that calls the ads' handlers.
class SimulatedAdNetworkCore {
public:
    explicit SimulatedAdNetworkCore(SimulatedAdSettings s) : settings(s), worker_([this] { Deliver(); }) {}
    // The worker empties the delivery queue before it leaves, so queued notifications still go
    // out, while timed work not yet due is dropped. Because of the join, this must not run on the
    // worker thread itself.
    ~SimulatedAdNetworkCore() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

    // Runs `work` on the main thread, in Advance, once the clock has moved `delay` seconds on.
    void After(double delay, std::function<void()> work) {
        // The due time is absolute, counted from the present clock. Even a delay of 0 waits for
        // the next Advance.
        timed_.push_back({now + delay, nextSeq_++, std::move(work)});
    }
    // Runs `work` on the network's thread as soon as it can.
    void Now(std::function<void()> work) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
        }
        wake_.notify_all();
    }

    void Advance(double seconds) {
        now += seconds;
        // The sort is stable, so work due at the same moment runs in the order it was added.
        std::stable_sort(timed_.begin(), timed_.end(), [](const Timed& a, const Timed& b) { return a.at < b.at; });
        // The small tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0
        // and must still reach work due at 1.0.
        size_t due = 0;
        while (due < timed_.size() && timed_[due].at <= now + 1e-9) ++due;
        // Due work is moved out before it runs, so that work calling After does not alter the list
        // being walked.
        std::vector<Timed> ready(std::make_move_iterator(timed_.begin()), std::make_move_iterator(timed_.begin() + static_cast<std::ptrdiff_t>(due)));
        timed_.erase(timed_.begin(), timed_.begin() + static_cast<std::ptrdiff_t>(due));
        for (Timed& t : ready) t.work();
    }

    // Covers the delivery queue, not timed work that is still waiting for the clock. Called from a
    // handler it would block forever, since busy_ stays true until that handler returns.
    void WaitUntilDelivered() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

    // What a load that completes now ends in: nothing for a fill.
    std::optional<AdError> LoadOutcome(const std::string& unitId) {
        // The order decides which error is reported: faults of the unit id come first, then forced
        // failures, then the network and the fill setting.
        if (unitId.empty()) return Error(SimulatedAdError::InvalidRequest, "Invalid request: the ad unit id is empty.");
        if (unitId == SimulatedAdNetwork::kErrorTestUnitId)
            return Error(SimulatedAdError::InvalidRequest, "Invalid request: the ad unit \"error_test\" never fills.");
        // Only loads that passed the id checks use up the count. With a count of 2, two such loads
        // fail even when offline, and the third is judged normally.
        if (failNextLoads > 0) {
            --failNextLoads;
            return Error(SimulatedAdError::InternalError, "Internal error: the load was made to fail.");
        }
        if (!DeviceOnline()) return Error(SimulatedAdError::NetworkError, "Network error: the device is offline.");
        if (!settings.fill) return Error(SimulatedAdError::NoFill, "No fill: no ad is available for this request.");
        return std::nullopt;
    }

    SimulatedAdSettings settings;
    int failNextLoads = 0;
    // Cleared by the show it causes to fail.
    bool failNextShow = false;
    // Seconds accumulated through Advance, unrelated to real time.
    double now = 0;

    // The full-screen ad now on the screen. The callbacks are stored as plain functions so that
    // the core can serve every ad type without knowing it.
    struct Showing {
        std::weak_ptr<void> ad;  // the ad on the screen, to tell it from others
        std::function<void(const Reward&)> reward;
        std::function<void()> closed;
        AdVideo video;
    };
    // Holds at most one ad, and empty means that the screen is free.
    std::optional<Showing> showing;
    struct BannerEntry {
        std::weak_ptr<void> ad;
        // Yields nothing while the banner is not loaded, is hidden or no longer exists.
        std::function<std::optional<AdBanner>(Rect)> place;
    };
    std::vector<BannerEntry> banners;

    // To be called after each change of the elapsed time. The rewardEarned mark limits a video to
    // one reward, however often this runs after the end.
    void EarnRewardIfFinished() {
        if (!showing || showing->video.format != AdFormat::Rewarded || !showing->video.Finished() || showing->video.rewardEarned)
            return;
        showing->video.rewardEarned = true;
        // The callback is copied, because CloseVideo may clear `showing` before the worker gets to
        // it.
        Now([reward = showing->reward] { reward({"Reward", 1}); });
    }

private:
    // Takes one item at a time from the front, so notifications arrive in the order they were
    // queued.
    void Deliver() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, nothing left
            std::function<void()> work = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            // The lock is released while the work runs, so a handler can queue more work without
            // deadlock. busy_ tells WaitUntilDelivered that the popped item is not finished yet.
            lock.unlock();
            work();
            work = nullptr;  // what it held goes now, off the lock
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    struct Timed {
        double at;
        uint64_t seq;
        std::function<void()> work;
    };
    std::vector<Timed> timed_;
    uint64_t nextSeq_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;  // last: starts once everything above exists
};

namespace {

using Core = SimulatedAdNetworkCore;

// One ad of the network. Its main-thread operations reach the network through a weak handle, so
// an ad the game keeps after the network has gone does nothing.
template <class Base>
class SimulatedAd : public Base, public std::enable_shared_from_this<SimulatedAd<Base>> {
public:
    SimulatedAd(std::weak_ptr<Core> core, AdFormat format, const std::string& unitId)
        : Base(unitId), core_(std::move(core)), format_(format) {}

    // Starting a load makes the ad unloaded at once, even if an earlier load had filled it. The
    // pending work holds the ad weakly, so a load does not keep a released ad alive.
    void LoadAd(const AdRequest&) override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        loaded_ = false;
        // The outcome is settled when the load completes, as the network is then.
        core->After(core->settings.loadLatencySeconds, [self = this->weak_from_this(), weakCore = core_] {
            auto ad = self.lock();
            auto network = weakCore.lock();
            if (!ad || !network || ad->destroyed_) return;
            std::optional<AdError> failure = network->LoadOutcome(ad->UnitId());
            network->Now([self, failure] {
                auto loading = self.lock();
                // Checked again on the worker thread, because Destroy may have been called after
                // the outcome was settled.
                if (!loading || loading->destroyed_) return;
                if (failure) {
                    loading->Notify(&AdEvents::OnAdFailedToLoad, *failure);
                } else {
                    // Set before the notification, so a handler that asks IsLoaded already gets
                    // true.
                    loading->loaded_ = true;
                    loading->Notify(&AdEvents::OnAdLoaded);
                }
            });
        });
    }
    bool IsLoaded() const override { return loaded_ && !destroyed_; }

    void Destroy() override {
        destroyed_ = true;
        loaded_ = false;
        // Clears the screen only if this ad is the one showing. The close callback is dropped with
        // the entry, so no closed notification follows.
        if (auto core = core_.lock(); core && core->showing && core->showing->ad.lock().get() == this) core->showing.reset();
    }

    // Full-screen formats.
    void ShowFullScreen() {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        // Failures are queued rather than reported directly, so the caller gets no notification
        // from inside its own Show call.
        auto fail = [&](SimulatedAdError code, std::string message) {
            core->Now([self = this->weak_from_this(), error = Error(code, std::move(message))] {
                if (auto ad = self.lock(); ad && !ad->destroyed_) ad->Notify(&AdEvents::OnAdFailedToShow, error);
            });
        };
        if (!loaded_) return fail(SimulatedAdError::NotReady, "The ad is not ready to be shown.");
        // Refused before loaded_ is cleared, so an ad turned away because another is showing stays
        // loaded and can be shown later.
        if (core->showing) return fail(SimulatedAdError::AlreadyShowing, "Another ad is already on the screen.");
        loaded_ = false;  // shown or not, a full-screen ad is used up by its show
        if (core->failNextShow) {
            core->failNextShow = false;
            return fail(SimulatedAdError::InternalError, "Internal error: the show was made to fail.");
        }
        auto self = this->weak_from_this();
        const double duration = format_ == AdFormat::Rewarded ? core->settings.rewardedSeconds : core->settings.interstitialSeconds;
        core->showing = Core::Showing{
            self,
            [self](const Reward& reward) {
                if (auto ad = self.lock(); ad && !ad->destroyed_) ad->Notify(&AdEvents::OnUserEarnedReward, reward);
            },
            [self] {
                if (auto ad = self.lock(); ad && !ad->destroyed_) ad->Notify(&AdEvents::OnAdClosed);
            },
            AdVideo{format_, this->UnitId(), duration, 0, false}};
        // Queued before any reward, so even a zero-length rewarded video reports opening first and
        // the reward second.
        core->Now([self] {
            if (auto ad = self.lock(); ad && !ad->destroyed_) ad->Notify(&AdEvents::OnAdOpening);
        });
        core->EarnRewardIfFinished();  // a video of no length
    }

    // Banners.
    void SetBanner(AdSize size, AdPosition position) {
        size_ = size;
        position_ = position;
    }
    void SetHidden(bool hidden) { hidden_ = hidden; }
    // Works out where the banner sits within the safe area, centred across it. With a safe area at
    // x 0, y 100, 1080 wide and 1720 high, a 320 by 50 bottom banner lands at x = 380 and y = 100
    // + 1720 - 50 = 1770. A wider banner is cut to the safe width.
    std::optional<AdBanner> Place(Rect safe) const {
        if (!IsLoaded() || hidden_) return std::nullopt;
        const float width = size_.width == AdSize::FullWidth ? safe.width : std::min<float>(static_cast<float>(size_.width), safe.width);
        const float height = static_cast<float>(size_.height);
        const float x = safe.x + (safe.width - width) / 2;
        const float y = position_ == AdPosition::Top ? safe.y : safe.y + safe.height - height;
        return AdBanner{position_, this->UnitId(), {x, y, width, height}};
    }

private:
    std::weak_ptr<Core> core_;
    AdFormat format_;
    // Atomic because the worker thread sets it when a load fills, while the main thread reads and
    // clears it.
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
    AdSize size_;
    AdPosition position_ = AdPosition::Top;
    bool hidden_ = true;  // until shown
};

class SimulatedBanner final : public SimulatedAd<BannerView> {
public:
    using SimulatedAd::SimulatedAd;
    // Loading does not touch the hidden flag, so Show may come before or after the load; the
    // banner appears once both have happened.
    void Show() override { SetHidden(false); }
    void Hide() override { SetHidden(true); }
};

template <class Base>
class SimulatedFullScreen final : public SimulatedAd<Base> {
public:
    using SimulatedAd<Base>::SimulatedAd;
    void Show() override { this->ShowFullScreen(); }
};

}  // namespace

// The network owns the core and hands the ads weak handles, so the core and its worker end with
// the network even if ads remain.
SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings) : core_(std::make_shared<SimulatedAdNetworkCore>(settings)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Null when no SDK is current or when the current one is of another kind.
SimulatedAdNetwork* SimulatedAdNetwork::CurrentSimulated() { return dynamic_cast<SimulatedAdNetwork*>(AdvertisingSdk::CurrentIfAny()); }

void SimulatedAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onInitialized) {
    // The raw pointer is enough: this work is stored in the core and run by its Advance. A shared
    // handle would make the core own itself while the work waits.
    core_->After(core_->settings.initializationSeconds, [core = core_.get(), onInitialized = std::move(onInitialized)] {
        InitializationStatus status;
        const bool online = DeviceOnline();
        // Being offline does not hold back the completion; it is reported with the adapter as
        // NotReady.
        status.adapterStatusMap[kAdapterName] = {online ? AdapterState::Ready : AdapterState::NotReady,
                                                 online ? "Ready." : "The device is offline."};
        core->Now([onInitialized, status] {
            if (onInitialized) onInitialized(status);
        });
    });
}

AdSize SimulatedAdNetwork::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const {
    // The strip's height follows its width, as adaptive banners do: about an eighth of a portrait
    // phone's width, never less than a tappable 50 pixels.
    int w = width;
    if (w == AdSize::FullWidth) {
        DeviceServices* device = DeviceServices::CurrentIfAny();
        w = device ? static_cast<int>(device->Screen().safeArea.width) : 1080;
    }
    // A width of 1080 gives 135, 320 gives 40 raised to 50, and 1600 gives 200 cut to 150. The
    // requested width is returned unchanged, so FullWidth stays a marker until Place resolves it
    // against the safe area.
    return {width, std::clamp(w / 8, 50, 150)};
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) {
    auto banner = std::make_shared<SimulatedBanner>(core_, AdFormat::Banner, unitId);
    banner->SetBanner(size, position);
    // Entries of released banners are cleared out here, so the list does not grow with each banner
    // created.
    std::erase_if(core_->banners, [](const Core::BannerEntry& e) { return e.ad.expired(); });
    std::weak_ptr<SimulatedBanner> weak = banner;
    // The closure holds the banner weakly, so listing it does not keep it alive.
    core_->banners.push_back({weak, [weak](Rect safe) -> std::optional<AdBanner> {
                                  if (auto b = weak.lock()) return b->Place(safe);
                                  return std::nullopt;
                              }});
    return banner;
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitialAd(const std::string& unitId) {
    return std::make_shared<SimulatedFullScreen<InterstitialAd>>(core_, AdFormat::Interstitial, unitId);
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::CreateRewardedAd(const std::string& unitId) {
    return std::make_shared<SimulatedFullScreen<RewardedAd>>(core_, AdFormat::Rewarded, unitId);
}

// The video moves before the timed work runs, and its elapsed time stops at the duration: at 29 of
// 30 seconds, a step of 5 gives 30. A finished video stays on the screen until CloseVideo or the
// ad's Destroy.
void SimulatedAdNetwork::Advance(double seconds) {
    if (core_->showing) {
        AdVideo& video = core_->showing->video;
        video.elapsed = std::min(video.duration, video.elapsed + seconds);
        core_->EarnRewardIfFinished();
    }
    core_->Advance(seconds);
}

void SimulatedAdNetwork::WaitUntilDelivered() { core_->WaitUntilDelivered(); }

std::optional<AdVideo> SimulatedAdNetwork::Video() const {
    if (!core_->showing) return std::nullopt;
    return core_->showing->video;
}

std::vector<AdBanner> SimulatedAdNetwork::Banners(Rect safeArea) const {
    std::vector<AdBanner> out;
    for (const auto& entry : core_->banners)
        if (auto placed = entry.place(safeArea)) out.push_back(*placed);
    return out;
}

// Jumps to the end without moving the clock, so pending loads come no closer. The video stays open
// and still has to be closed.
void SimulatedAdNetwork::WatchToEnd() {
    if (!core_->showing) return;
    core_->showing->video.elapsed = core_->showing->video.duration;
    core_->EarnRewardIfFinished();
}

void SimulatedAdNetwork::CloseVideo() {
    if (!core_->showing) return;
    // The callback is moved out before reset destroys its holder. The screen is already free when
    // the notification is queued, so a handler's reaction can lead to another show. Closing early
    // queues no reward.
    auto closed = std::move(core_->showing->closed);
    core_->showing.reset();
    core_->Now(std::move(closed));
}

// Returns true for any tap while a video shows, even one outside the close button, so the caller
// can keep it from the game below.
bool SimulatedAdNetwork::TapOverVideo(Vector2 point, Vector2 screen) {
    if (!core_->showing) return false;
    if (LayoutAdVideo(screen).closeButton.Contains(point)) CloseVideo();
    return true;
}

// Replaces the remaining count rather than adding to it; a negative count becomes 0.
void SimulatedAdNetwork::FailNextLoads(int count) { core_->failNextLoads = std::max(0, count); }
// Used up by the next show that passes the ready and already-showing checks; a show refused
// earlier leaves it set.
void SimulatedAdNetwork::FailNextShow() { core_->failNextShow = true; }
// Also affects loads already under way, since the setting is read when a load completes.
void SimulatedAdNetwork::SetFill(bool fill) { core_->settings.fill = fill; }

}  // namespace Quillon::Platform
