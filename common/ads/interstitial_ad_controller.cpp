#include "common/ads/interstitial_ad_controller.h"

#include "common/ads/ad_manager.h"
#include "platform/core/log.h"

namespace Quillon::Common::Scripts::Ads::AdNetwork {

void InterstitialAdController::OnPause(bool pauseStatus) {
    Platform::Log::Info(std::string("pauseStatus : ") + (pauseStatus ? "True" : "False"));
    if (pauseStatus) return;
    AdManager* manager = AdManager::Instance();
    if (!manager) return;
    // The return from an advert of the app's own shows no interstitial.
    if (manager->isWatchingAd.exchange(false)) return;
    manager->InterstitialShow();
}

}  // namespace Quillon::Common::Scripts::Ads::AdNetwork
