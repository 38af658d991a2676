/*
 * Runs adverts from SDK initialisation through loading, showing and reloading. InitMobileAds
 * leads, after a delay, to the requests enabled by the _doUse flags. A request that goes ahead
 * creates a new SDK object, attaches handlers and loads it; the outcome arrives on the SDK's
 * thread and OnNextFrame carries the follow-up to the main thread. Interstitials and videos have a
 * loading flag against overlapping loads and request a successor after closing.
 * doDisplayLoadingRewardedAd tells whether someone is waiting for a video, which decides if a
 * finished load plays at once and if a failure opens dialogs.
 */
#include "common/ads/ad_manager.h"

#include <stdexcept>

#include "common/audio/audio_manager.h"
#include "common/tween/tween_setting.h"
#include "common/ui/dialog_patterns.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/settings/deployment_settings.h"

namespace Quillon::Common::Scripts::Ads::AdNetwork {

namespace {

using Platform::Log::Info;
namespace Patterns = EscapeRoom::UI::Base::DialogPatterns;

// All in seconds. With two video retries, a waiting player sees the failure dialog after three
// load attempts and two 3 s pauses, so 6 s plus the loading time.
constexpr double kFirstRequestDelay = 3.0;
constexpr double kInterstitialRetryDelay = 10.0;
constexpr double kRewardRetryDelay = 3.0;

[[noreturn]] void BadPosition() { throw std::out_of_range("bannerPos: not a banner position"); }

bool NetworkReachable() { return Platform::DeviceServices::Current().IsNetworkReachable(); }

// The SDK's thread hands work to the main thread through the world's posted queue; it runs at the
// start of the next frame, and not at all once the manager has gone.
void PostNextFrame(Platform::World* world, const Platform::WeakLife& life, std::function<void()> work) {
    // The world is null until OnCreated has got past its singleton check; work posted without one
    // is dropped.
    if (!world) return;
    world->Post([life, work = std::move(work)] {
        // Tested when the work runs and not when it is posted, because the work captures a raw
        // this and the manager can be destroyed in between.
        if (!life.expired()) work();
    });
}

}  // namespace

// The handlers capture this, so they are detached here as well, whether or not OnDestroyed has
// run.
AdManager::~AdManager() { DetachAds(); }

void AdManager::OnCreated() {
    if (!CreateDontDestroyOnLoad()) return;
    // Both have to be set before OnStart initialises the SDK, since its callbacks read them from
    // another thread without a lock.
    world_ = &world();
    life_ = Life();
    if (Platform::DeploymentSettings::HasCurrent()) {
        const Platform::AdSettings& ads = Platform::DeploymentSettings::Current().ads;
        _isTest = ads.isTest;
        _isLoadErrorTest = ads.isLoadErrorTest;
        _isErrorTest = ads.isErrorTest;
        _topBannerIdAndroid = ads.android.topBanner;
        _bottomBannerIdAndroid = ads.android.bottomBanner;
        _interstitialIdAndroid = ads.android.interstitial;
        _videoIdAndroid = ads.android.video;
        _topBannerIdIos = ads.ios.topBanner;
        _bottomBannerIdIos = ads.ios.bottomBanner;
        _interstitialIdIos = ads.ios.interstitial;
        _videoIdIos = ads.ios.video;
        _bannerIdTestAndroid = ads.bannerIdTest;
        _interstitialIdTestAndroid = ads.interstitialIdTest;
        _videoIdTestAndroid = ads.videoIdTest;
    }
}

void AdManager::OnStart() { InitMobileAds(-1); }

void AdManager::OnDestroyed() { DetachAds(); }

// After this no handler of the manager runs on the SDK's thread (one running is waited for).
void AdManager::DetachAds() {
    for (Platform::Ad* ad : std::initializer_list<Platform::Ad*>{topBanner.get(), bottomBanner.get(), interstitial.get(), rewardedAd.get()})
        if (ad) ad->ClearEvents();
}

void AdManager::OnNextFrame(std::function<void()> work) const { PostNextFrame(world_, life_, std::move(work)); }

void AdManager::Invoke(void (AdManager::*request)(), double seconds) {
    world().scheduler().After(seconds, [this, request] { (this->*request)(); }, Life());
}

// _isLoadErrorTest outranks _isTest and gives every kind the same failing id. With only _isTest
// set, the two banners share one test id. _isErrorTest plays no part here: it is handled where
// adverts are shown or requested.
std::string AdManager::UnitIdOf(AdKind kind) const {
    if (_isLoadErrorTest) return kErrorTestUnitId;
    switch (kind) {
        case AdKind::TopBanner: return _isTest ? _bannerIdTestAndroid : _topBannerIdAndroid;
        case AdKind::BottomBanner: return _isTest ? _bannerIdTestAndroid : _bottomBannerIdAndroid;
        case AdKind::Interstitial: return _isTest ? _interstitialIdTestAndroid : _interstitialIdAndroid;
        case AdKind::Video: return _isTest ? _videoIdTestAndroid : _videoIdAndroid;
    }
    return {};
}

// Returns the member itself and not a copy, so that RequestBanner can put a new view in its place.
// The pointer is null until that position is first requested.
std::shared_ptr<Platform::BannerView>& AdManager::BannerAt(BannerPos bannerPos) {
    switch (bannerPos) {
        case BannerPos::Top: return topBanner;
        case BannerPos::Bottom: return bottomBanner;
    }
    BadPosition();
}

// ---- start-up

void AdManager::InitMobileAds(int status) {
    if (status != -1) Info("ATT最新状況 --> " + std::to_string(status));
    Platform::AdvertisingSdk* sdk = Platform::AdvertisingSdk::CurrentIfAny();
    // Returning here also means that no first requests are scheduled.
    if (!sdk) {
        Platform::Log::Error(gameObject().Path() + ": AdManager: no advertising SDK is set up; no adverts are shown");
        return;
    }
    // The completion may come after the manager has gone: it holds only what it needs to check.
    sdk->Initialize([this, targetWorld = world_, life = life_](const Platform::InitializationStatus& initStatus) {
        // Uses the captured world and life because OnNextFrame would read them through this, which
        // may be destroyed by now. The status is copied, as the work runs after this callback has
        // returned.
        PostNextFrame(targetWorld, life, [this, initStatus] {
            Info("map");
            for (const auto& [name, adapter] : initStatus.adapterStatusMap) {
                const bool ready = adapter.initializationState == Platform::AdapterState::Ready;
                Info(std::string(29, '-'));
                Info("Key: " + name);
                Info(std::string("Value: ") + (ready ? "Ready" : "NotReady"));
                Info("Adapter: " + name + (ready ? " is initialized." : " not ready."));
            }
            // The _doUse flags are read when the timer fires, so a change made during the delay
            // still counts.
            world().scheduler().After(kFirstRequestDelay, [this] {
                if (_doUseTopBanner) RequestTopBanner();
                if (_doUseBottomBanner) RequestBottomBanner();
                if (_doUseInterstitial) RequestInterstitial();
                if (_doUseVideo) RequestRewardBasedVideo();
            }, Life());
        });
    });
}

// ---- banners

void AdManager::RequestBanner(BannerPos bannerPos) {
    const std::string unitId = UnitIdOf(bannerPos == BannerPos::Top ? AdKind::TopBanner : AdKind::BottomBanner);
    std::shared_ptr<Platform::BannerView>& banner = BannerAt(bannerPos);
    if (banner) {
        // The handler knows only the position, not the view, so a late load event from the old
        // view would show its replacement.
        banner->ClearEvents();
        banner->Destroy();
    }
    Platform::AdvertisingSdk& sdk = Platform::AdvertisingSdk::Current();
    const Platform::AdSize size = sdk.CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(Platform::AdSize::FullWidth);
    banner = sdk.CreateBannerView(unitId, size, bannerPos == BannerPos::Top ? Platform::AdPosition::Top : Platform::AdPosition::Bottom);
    Platform::AdEvents events;
    events.OnAdLoaded = [this, bannerPos] { OnNextFrame([this, bannerPos] { ShowBanner(bannerPos); }); };
    banner->SetEvents(std::move(events));
    banner->LoadAd({});
}

void AdManager::ShowBanner(BannerPos bannerPos) {
    if (_isErrorTest) return;
    switch (bannerPos) {
        case BannerPos::Top:
            Info("Show Top Banner");
            // Null before the first request; the call then leaves only the log line.
            if (topBanner) topBanner->Show();
            return;
        case BannerPos::Bottom:
            Info("Show Bottomm Banner");
            if (bottomBanner) bottomBanner->Show();
            return;
    }
    BadPosition();
}

void AdManager::BannerViewHide(BannerPos bannerPos) {
    Info("Hide Banner");
    if (auto& banner = BannerAt(bannerPos)) banner->Hide();
}

void AdManager::BannerDestory(BannerPos bannerPos) {
    Info("Destroy Banner");
    if (auto& banner = BannerAt(bannerPos)) {
        // Detached first, so that a load still under way cannot queue another ShowBanner.
        banner->ClearEvents();
        banner->Destroy();
    }
}

// ---- interstitial

void AdManager::RequestInterstitial() {
    // A load under way is left to finish, so repeated InterstitialShow calls do not restart it.
    if (isLoadingInterstitial) return;
    // The previous interstitial is not destroyed here: InterstitialDestroy does that after a close.
    interstitial = Platform::AdvertisingSdk::Current().CreateInterstitialAd(UnitIdOf(AdKind::Interstitial));
    Platform::AdEvents events;
    events.OnAdLoaded = [this] {
        Info("Interstitial ad succeed to load");
        isLoadingInterstitial = false;
    };
    events.OnAdFailedToLoad = [this](const Platform::AdError&) {
        Info("Interstitial ad failed to load");
        isLoadingInterstitial = false;
        // Unlike the video, there is no retry limit: while loads keep failing, each failure
        // schedules another attempt.
        OnNextFrame([this] { Invoke(&AdManager::RequestInterstitial, kInterstitialRetryDelay); });
    };
    events.OnAdOpening = [this] {
        Info("Interstitial ad opened");
        isWatchingAd = true;
    };
    events.OnAdClosed = [this] {
        OnNextFrame([this] {
            Info("Close Interstitial");
            InterstitialDestroy();
        });
    };
    interstitial->SetEvents(std::move(events));
    // Set before LoadAd, because the result may arrive on the SDK's thread before LoadAd returns.
    // Setting it afterwards could overwrite the handler's false and block all later requests.
    isLoadingInterstitial = true;
    interstitial->LoadAd({});
}

// Shows an interstitial only if it is ready now. Otherwise this call shows nothing and the load it
// starts serves a later call, since OnAdLoaded does not show the advert.
void AdManager::InterstitialShow() {
    if (_isErrorTest || !interstitial) return;
    if (interstitial->IsLoaded()) {
        Info("Show Interstitial");
        PauseMusicForAd();
        interstitial->Show();
    } else {
        Info("Can't Show Interstitial");
        RequestInterstitial();
    }
}

void AdManager::InterstitialDestroy() {
    if (!interstitial) return;
    Info("Destroy Interstitial");
    ResumeMusicAfterAd();
    interstitial->ClearEvents();
    // Has to come before RequestInterstitial, which puts a new advert into the same pointer.
    interstitial->Destroy();
    RequestInterstitial();
}

// ---- rewarded video

void AdManager::RewardBasedVideoShow(RewardTargetType rtt) {
    // The completion stream reads this field when the reward arrives, so the latest call wins:
    // asking for GetKey and then WatchHint during one load reports WatchHint.
    rewardTargetType = rtt;
    // Stays set while a ready video is being shown. If showing fails, the reload started by
    // HandleRewardFailedToShow therefore plays as soon as it is ready; OnAdClosed clears the flag.
    doDisplayLoadingRewardedAd = true;
    // Plays out the failure without the SDK: the loading dialog opens in the next frame, the
    // request fails at once, and the retries run until the failure dialog appears, provided the
    // network is reachable.
    if (_isErrorTest) {
        HandleRewardFailedToShow("");
        return;
    }
    if (rewardedAd && rewardedAd->IsLoaded()) {
        PauseMusicForAd();
        rewardedAd->Show();
        return;
    }
    Info("Didn't Load Reward Ad... Requesting...");
    if (NetworkReachable()) {
        // If a background load is already running, the request below returns at once and that
        // load's handlers serve this call, because the waiting flag is now set.
        DisplayAdLoadingDialog();
        RequestRewardBasedVideo();
    } else {
        Info("Network is not reachable");
        DisplayNetworkErrorDialog();
        // Nobody waits any longer, so a background load that finishes later must not start a video
        // unasked.
        doDisplayLoadingRewardedAd = false;
        retryCountOfRewardLoading = 0;
    }
}

void AdManager::RequestRewardBasedVideo() {
    Info("RequestRewardBasedVideo");
    if (_isErrorTest) {
        HandleRewardFailedToLoad("");
        return;
    }
    if (isLoadingReward) return;
    // A ready video is kept for the next show; only a used or failed one is replaced.
    if (rewardedAd && rewardedAd->IsLoaded()) return;
    if (rewardedAd) rewardedAd->ClearEvents();  // a used or failed video says nothing more
    rewardedAd = Platform::AdvertisingSdk::Current().CreateRewardedAd(UnitIdOf(AdKind::Video));
    Platform::AdEvents events;
    events.OnAdLoaded = [this] {
        Info("Reward ad Succeeded to load");
        isLoadingReward = false;
        OnNextFrame([this] {
            // A load that nobody waits for ends here and the video stays ready for a later
            // RewardBasedVideoShow.
            if (!doDisplayLoadingRewardedAd) return;
            doDisplayLoadingRewardedAd = false;
            RemoveAdLoadingDialog();
            RewardBasedVideoShow(rewardTargetType);
        });
    };
    events.OnAdFailedToLoad = [this](const Platform::AdError& error) { HandleRewardFailedToLoad(error.GetMessage()); };
    events.OnAdOpening = [this] { isWatchingAd = true; };
    events.OnAdFailedToShow = [this](const Platform::AdError& error) { HandleRewardFailedToShow(error.GetMessage()); };
    events.OnUserEarnedReward = [this](const Platform::Reward&) {
        OnNextFrame([this] {
            Info("Finish reward ad");
            compWatchVideoAdSubject.OnNext(rewardTargetType);
        });
    };
    events.OnAdClosed = [this] {
        Info("Close reward ad");
        // Cleared before the reload below, so that the next video waits in the background instead
        // of playing as soon as it has loaded.
        doDisplayLoadingRewardedAd = false;
        OnNextFrame([this] {
            ResumeMusicAfterAd();
            closeVideoAdSubject.OnNext({});
            RequestRewardBasedVideo();
        });
    };
    rewardedAd->SetEvents(std::move(events));
    // Set before LoadAd for the same reason as isLoadingInterstitial.
    isLoadingReward = true;
    rewardedAd->LoadAd({});
}

// Frees the loading flag at once and decides about a retry in the next frame. Counting from 0 with
// a limit of 2, the first and second failures each schedule another request; the third gives up
// and resets the count. Background loads share this count but open no dialogs.
void AdManager::HandleRewardFailedToLoad(const std::string& message) {
    Info("Reward ad failed to load: " + message);
    isLoadingReward = false;
    OnNextFrame([this] {
        if (doDisplayLoadingRewardedAd) {
            // Being offline ends the wait at once, even with retries left.
            if (!NetworkReachable()) {
                Info("Network is not reachable");
                RemoveAdLoadingDialog();
                DisplayNetworkErrorDialog();
                doDisplayLoadingRewardedAd = false;
                retryCountOfRewardLoading = 0;
            } else if (retryCountOfRewardLoading >= retryMaxCountOfRewardLoading) {
                Info("No more retry");
                doDisplayLoadingRewardedAd = false;
                failToLoadVideoAdSubject.OnNext({});
                RemoveAdLoadingDialog();
                DisplayFailedToGetAdDialog();
                retryCountOfRewardLoading = 0;
            } else {
                // Usually open already, in which case DisplayDialog adds no second one.
                DisplayAdLoadingDialog();
                ++retryCountOfRewardLoading;
                Invoke(&AdManager::RequestRewardBasedVideo, kRewardRetryDelay);
            }
        } else if (retryCountOfRewardLoading >= retryMaxCountOfRewardLoading) {
            Info("No more retry");
            // Nothing is scheduled after this. The next request starts again with both retries.
            retryCountOfRewardLoading = 0;
        } else {
            ++retryCountOfRewardLoading;
            Invoke(&AdManager::RequestRewardBasedVideo, kRewardRetryDelay);
        }
    });
}

// Undoes the music pause made before Show and goes back to waiting for a video. The message is
// copied because the work runs after the SDK's callback has returned.
void AdManager::HandleRewardFailedToShow(const std::string& message) {
    OnNextFrame([this, message] {
        Info("Reward ad failed to Show: " + message);
        ResumeMusicAfterAd();
        DisplayAdLoadingDialog();
        RequestRewardBasedVideo();
    });
}

// ---- music

void AdManager::PauseMusicForAd() {
    Audio::AudioManager* audio = Audio::AudioManager::Instance();
    // Remembered so that closing an advert does not start music that was off before it; without an
    // audio manager it is false.
    wasBGMPlaying = audio && audio->IsPlayBGM();
    if (audio) audio->BGMPause();
}

void AdManager::ResumeMusicAfterAd() {
    if (!wasBGMPlaying) return;
    // Looked up again, as the audio manager may have gone while the advert was open.
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) audio->BGMPlay();
}

// ---- dialogs

void AdManager::DisplayAdLoadingDialog() { DisplayDialog("広告読み込み中ダイアログ表示", kAdLoadingCanvasTag, _adLoadingCanvasPrefab); }
void AdManager::DisplayNetworkErrorDialog() {
    DisplayDialog("ネットワークに接続して下さいダイアログ表示", kNetworkErrorCanvasTag, _networkErrorCanvasPrefab);
}
void AdManager::DisplayFailedToGetAdDialog() { DisplayDialog("動画広告取得失敗ダイアログ表示", kFailedToGetAdCanvasTag, _failedToGetAdCanvasPrefab); }

void AdManager::DisplayDialog(const char* logLine, const char* tag, const Platform::AssetRef<Platform::Template>& prefab) {
    Info(logLine);
    // The tag is how an open dialog is recognised, so the template has to carry it. Otherwise
    // repeated calls would stack dialogs and RemoveAdLoadingDialog would not find the loading one.
    if (world().FindWithTag(tag)) return;
    if (prefab.Empty()) {
        Platform::Log::Error(gameObject().Path() + ": AdManager has no template for the dialog tagged \"" + tag + "\"");
        return;
    }
    Patterns::Open(world(), prefab);
}

void AdManager::RemoveAdLoadingDialog() {
    Info("広告読み込み中ダイアログ削除");
    Platform::GameObject* dialog = world().FindWithTag(kAdLoadingCanvasTag);
    // Having no loading dialog is normal, for example when a load succeeds after the dialog has
    // already been closed.
    if (!dialog) return;
    Patterns::HideAndDestroy(Patterns::BodyTweenSetting(*dialog), *dialog);
}

}  // namespace Quillon::Common::Scripts::Ads::AdNetwork
