// The remote notice of the home screen: a dialog that comes with its own text from the content
// server, shown on entering home while the catalogue asks for it, and its close button.
#pragma once

#include <string>

#include "common/tween/tween_setting.h"
#include "common/ui/button_base.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Home::Scripts::UI::NotificationPopup {

class NotificationPopupManager : public Platform::Component {
public:
    Platform::ComponentRef<Platform::TextLabel> textComponent;

    // The notice's text normally comes with its template; this replaces it.
    void SetText(const std::string& text);
};

// Hides the notice with its tweens, then removes the whole dialog.
class NotificationCloseButton : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    Platform::ComponentRef<Common::Scripts::Tween::TweenSetting> deleteTargetTweenSetting;

protected:
    void OnStart() override;
};

// Adds "NotificationPopupManager" and "NotificationCloseButton" to the component registry.
void RegisterNotificationPopupComponents();

}  // namespace Quillon::Home::Scripts::UI::NotificationPopup
