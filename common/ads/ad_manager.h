// The app's only contact with the advertising SDK: a persistent singleton that initialises the
// SDK, keeps a top and a bottom banner, an interstitial and a rewarded video loaded or loading,
// shows them on request, retries failed loads, shows the video-loading, network-error and
// video-unavailable dialogs, pauses the music around full-screen adverts, and tells the rest of
// the app through three streams when a rewarded video was completed, closed or unobtainable.
//
// The SDK's notifications arrive on its own thread: their handlers only log and change the
// manager's flags, and hand everything else (dialogs, music, streams, new requests, timers) to
// the next frame on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/tool/singleton_component.h"
#include "platform/ads/advertising_sdk.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"
#include "platform/core/stream.h"

namespace Quillon::Common::Scripts::Ads::AdNetwork {

// What a rewarded video is watched for; handed back with its completion.
enum class RewardTargetType : int32_t { GetKey = 0, WatchHint = 1, WatchAnswer = 2, ReleaseOmake = 3 };

enum class BannerPos : int32_t { Top = 0, Bottom = 1 };

class AdManager : public Tool::SingletonComponent<AdManager> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.Ads.AdNetwork.AdManager";
    static constexpr const char* kAdLoadingCanvasTag = "AdLoadingCanvas";
    static constexpr const char* kNetworkErrorCanvasTag = "NetworkErrorCanvas";
    static constexpr const char* kFailedToGetAdCanvasTag = "FailedToGetAdCanvas";
    static constexpr const char* kErrorTestUnitId = "error_test";

    AdManager() = default;
    // A copy of the authored values; streams, adverts and flags start fresh.
    ~AdManager() override;

    // ---- the streams: every rewarded-video event, whoever asked for the video
    Platform::Subject<Platform::Unit>& OnFailToLoadWatchVideoAd() { return failToLoadVideoAdSubject; }
    Platform::Subject<RewardTargetType>& OnCompWatchVideoAd() { return compWatchVideoAdSubject; }
    Platform::Subject<Platform::Unit>& OnCloseVideoAd() { return closeVideoAdSubject; }

    // ---- operations (main thread)
    // Initialises the SDK and schedules the first requests; `status` is a tracking-consent status,
    // -1 when there is none.
    void InitMobileAds(int status);
    // std::out_of_range naming "bannerPos" for any other position than the two.
    void ShowBanner(BannerPos bannerPos);
    void BannerViewHide(BannerPos bannerPos);
    void BannerDestory(BannerPos bannerPos);
    void InterstitialShow();
    void RewardBasedVideoShow(RewardTargetType rtt);

    // ---- fields, in order
    Platform::Subject<Platform::Unit> failToLoadVideoAdSubject;
    Platform::Subject<RewardTargetType> compWatchVideoAdSubject;
    Platform::Subject<Platform::Unit> closeVideoAdSubject;
    std::shared_ptr<Platform::BannerView> topBanner;
    std::shared_ptr<Platform::BannerView> bottomBanner;
    std::shared_ptr<Platform::InterstitialAd> interstitial;
    std::shared_ptr<Platform::RewardedAd> rewardedAd;
    // The unit ids and the three test switches belong to the deployment: they are taken from
    // its settings when the manager is created.
    bool _isTest = false;
    bool _isLoadErrorTest = false;
    bool _isErrorTest = false;
    std::string _topBannerIdAndroid;
    std::string _bottomBannerIdAndroid;
    std::string _interstitialIdAndroid;
    std::string _videoIdAndroid;
    std::string _topBannerIdIos;
    std::string _bottomBannerIdIos;
    std::string _interstitialIdIos;
    std::string _videoIdIos;
    std::string _bannerIdTestAndroid;
    std::string _interstitialIdTestAndroid;
    std::string _videoIdTestAndroid;
    bool _doUseTopBanner = false;
    bool _doUseBottomBanner = false;
    bool _doUseInterstitial = false;
    bool _doUseVideo = false;
    int32_t retryCountOfRewardLoading = 0;
    const int32_t retryMaxCountOfRewardLoading = 2;
    std::atomic<bool> isLoadingInterstitial{false};
    std::atomic<bool> isLoadingReward{false};
    std::atomic<bool> doDisplayLoadingRewardedAd{false};
    RewardTargetType rewardTargetType = RewardTargetType::GetKey;
    bool wasBGMPlaying = false;
    std::atomic<bool> isWatchingAd{false};
    Platform::AssetRef<Platform::Template> _networkErrorCanvasPrefab;
    Platform::AssetRef<Platform::Template> _adLoadingCanvasPrefab;
    Platform::AssetRef<Platform::Template> _failedToGetAdCanvasPrefab;
    Platform::AssetRef<Platform::Template> _attCanvasPrefab;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    enum class AdKind { TopBanner, BottomBanner, Interstitial, Video };
    std::string UnitIdOf(AdKind kind) const;
    std::shared_ptr<Platform::BannerView>& BannerAt(BannerPos bannerPos);

    void RequestTopBanner() { RequestBanner(BannerPos::Top); }
    void RequestBottomBanner() { RequestBanner(BannerPos::Bottom); }
    void RequestBanner(BannerPos bannerPos);
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void InterstitialDestroy();

    // The rewarded video's notifications; the two failure handlings also run without the SDK
    // under `_isErrorTest`.
    void HandleRewardFailedToLoad(const std::string& message);
    void HandleRewardFailedToShow(const std::string& message);

    void DisplayAdLoadingDialog();
    void DisplayNetworkErrorDialog();
    void DisplayFailedToGetAdDialog();
    void DisplayDialog(const char* logLine, const char* tag, const Platform::AssetRef<Platform::Template>& prefab);
    void RemoveAdLoadingDialog();
    void PauseMusicForAd();
    void ResumeMusicAfterAd();

    // Called on the SDK's thread: `work` runs on the main thread in the next frame, unless the
    // manager is gone by then.
    void OnNextFrame(std::function<void()> work) const;
    // Invokes a request `seconds` from now on the frame clock, bound to the manager's life.
    void Invoke(void (AdManager::*request)(), double seconds);
    void DetachAds();

    Platform::World* world_ = nullptr;  // set at creation, read by the SDK's thread
    Platform::WeakLife life_;
};

// Adds AdManager, InterstitialAdController, CloseLoadingAdFailed and CloseAttDialog to the
// component registry.
void RegisterAdsComponents();

}  // namespace Quillon::Common::Scripts::Ads::AdNetwork
