/*
 * Lists the advert components for the component registry, giving for each a short name, a full
 * type name and the fields that content may author. A chain of Field calls ends with Register.
 * Plain components use ComponentBuilder, while the two dialog-closing buttons use ButtonBuilder.
 */
#include "common/ads/ad_buttons.h"
#include "common/ads/ad_manager.h"
#include "common/ads/interstitial_ad_controller.h"
#include "common/ui/button_builder.h"
#include "platform/content/field_codec.h"

namespace Quillon::Common::Scripts::Ads::AdNetwork {

void RegisterAdsComponents() {
    using Platform::ComponentBuilder;
    // The unit ids and the test switches come from the deployment's settings, not from content.
    ComponentBuilder<AdManager>("AdManager", AdManager::kFullTypeName)
        .Field("_doUseTopBanner", &AdManager::_doUseTopBanner)
        .Field("_doUseBottomBanner", &AdManager::_doUseBottomBanner)
        .Field("_doUseInterstitial", &AdManager::_doUseInterstitial)
        .Field("_doUseVideo", &AdManager::_doUseVideo)
        .Field("_networkErrorCanvasPrefab", &AdManager::_networkErrorCanvasPrefab)
        .Field("_adLoadingCanvasPrefab", &AdManager::_adLoadingCanvasPrefab)
        .Field("_failedToGetAdCanvasPrefab", &AdManager::_failedToGetAdCanvasPrefab)
        .Field("_attCanvasPrefab", &AdManager::_attCanvasPrefab)
        .Register();
    // No Field calls here: the controller has no data of its own and works from the mark that
    // AdManager keeps in isWatchingAd.
    ComponentBuilder<InterstitialAdController>("InterstitialAdController", InterstitialAdController::kFullTypeName).Register();

    using EscapeRoom::UI::Ads::CloseLoadingAdFailed;
    using EscapeRoom::UI::Base::ButtonBuilder;
    // Each of these buttons exposes one tween setting, under a key spelled exactly like its
    // member.
    ButtonBuilder<CloseLoadingAdFailed>("CloseLoadingAdFailed", CloseLoadingAdFailed::kFullTypeName)
        .Field("deleteTargetTweenSetting", &CloseLoadingAdFailed::deleteTargetTweenSetting)
        .Register();
    ButtonBuilder<ATT::CloseAttDialog>("CloseAttDialog", ATT::CloseAttDialog::kFullTypeName)
        .Field("_tweenSetting", &ATT::CloseAttDialog::_tweenSetting)
        .Register();
}

}  // namespace Quillon::Common::Scripts::Ads::AdNetwork
