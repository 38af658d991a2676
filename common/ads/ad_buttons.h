// The buttons of the advert dialogs: the close button of the failure dialogs, and the close
// button of the tracking-consent dialog, which this platform never shows.
#pragma once

#include "common/tween/tween_setting.h"
#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Ads {

// Hides the dialog's body, then destroys the root of the button's hierarchy, the dialog.
class CloseLoadingAdFailed : public Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Ads.CloseLoadingAdFailed";
    Platform::ComponentRef<Tween::TweenSetting> deleteTargetTweenSetting;

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Ads

namespace Quillon::Common::Scripts::Ads::AdNetwork::ATT {

// A click gives only the common press feedback: the consent flow it belongs to does not run on
// this platform, so there is nothing to close.
class CloseAttDialog : public EscapeRoom::UI::Base::ButtonBase {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.Ads.AdNetwork.ATT.CloseAttDialog";
    Platform::ComponentRef<Tween::TweenSetting> _tweenSetting;

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::Ads::AdNetwork::ATT
