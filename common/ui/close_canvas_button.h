// The close button of a dialog (pattern HR): hides the referenced TweenSetting, then destroys the
// root of the button's hierarchy, the dialog itself.
#pragma once

#include "common/tween/tween_setting.h"
#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"

class CloseCanvasButton : public Quillon::Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    Quillon::Platform::ComponentRef<Quillon::Common::Scripts::Tween::TweenSetting> deleteTargetTweenSetting;

protected:
    void OnStart() override;
};
