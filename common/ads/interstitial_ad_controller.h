// Interstitial pacing: an interstitial is shown each time the player brings the app back to the
// foreground, except when the app was covered by one of its own full-screen adverts; the
// advert's opening marks that, and the resume that follows only clears the mark.
#pragma once

#include "platform/core/component.h"

namespace Quillon::Common::Scripts::Ads::AdNetwork {

class InterstitialAdController : public Platform::Component {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.Ads.AdNetwork.InterstitialAdController";

protected:
    void OnPause(bool pauseStatus) override;
};

}  // namespace Quillon::Common::Scripts::Ads::AdNetwork
