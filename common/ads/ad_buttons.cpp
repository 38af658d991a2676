/*
 * Each button runs the common start and then adds its own click handler: one hides and destroys
 * its dialog, the other does nothing more.
 */
#include "common/ads/ad_buttons.h"

#include <stdexcept>

#include "common/ui/dialog_patterns.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Ads {

void CloseLoadingAdFailed::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        Tween::TweenSetting* setting = deleteTargetTweenSetting.Get();
        // Resolved at the click, so a missing setting throws then and not at start.
        if (!setting) throw std::logic_error("CloseLoadingAdFailed " + gameObject().Path() + " has no deleteTargetTweenSetting");
        Base::DialogPatterns::HideAndDestroy(*setting, gameObject().Root());
    });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Ads

namespace Quillon::Common::Scripts::Ads::AdNetwork::ATT {

void CloseAttDialog::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([] {});
}

}  // namespace Quillon::Common::Scripts::Ads::AdNetwork::ATT
