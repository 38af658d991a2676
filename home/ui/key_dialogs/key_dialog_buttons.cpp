#include "home/ui/key_dialogs/key_dialog_buttons.h"

#include "common/ads/ad_manager.h"
#include "common/ui/dialog_patterns.h"
#include "platform/core/game_object.h"

namespace Quillon::Home::Scripts::UI {

using Common::Scripts::Ads::AdNetwork::AdManager;
using Common::Scripts::Ads::AdNetwork::RewardTargetType;

namespace {
// One shared action for every watch button: nothing of the button goes into the request.
void ShowVideoForKeys() {
    if (AdManager* ads = AdManager::Instance()) ads->RewardBasedVideoShow(RewardTargetType::GetKey);
}
}  // namespace

void RewardedVideoButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener(ShowVideoForKeys);
    if (AdManager* ads = AdManager::Instance()) {
        // Ended with the button, so a video completed after its dialog closed pays nothing here.
        ads->OnFailToLoadWatchVideoAd().Subscribe([this](Platform::Unit) { OnFailedToLoadAd(); }).AddTo(*this);
        ads->OnCloseVideoAd().Subscribe([this](Platform::Unit) { OnCloseAd(); }).AddTo(*this);
        ads->OnCompWatchVideoAd().Subscribe([this](RewardTargetType) { OnCompWatchAd(); }).AddTo(*this);
    }
}

void DialogCloseButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Common::Scripts::EscapeRoom::UI::Base::DialogPatterns::DestroyRoot(gameObject()); });
}

}  // namespace Quillon::Home::Scripts::UI
