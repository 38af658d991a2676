/*
 * Lets a caller replace the notice's text, and closes the notice through its hide tweens. Both
 * types rely on an authored reference that is checked at use, so an unset one throws with the
 * object's path when the text is set or the button pressed, not when the dialog opens.
 */
#include "home/ui/notification_popup/notification_popup.h"

#include <stdexcept>

#include "common/ui/button_builder.h"
#include "common/ui/dialog_patterns.h"
#include "platform/core/game_object.h"

namespace Quillon::Home::Scripts::UI::NotificationPopup {

void NotificationPopupManager::SetText(const std::string& text) {
    Platform::TextLabel* label = textComponent.Get();
    if (!label) throw std::logic_error("NotificationPopupManager " + gameObject().Path() + " has no textComponent");
    label->text = text;
}

void NotificationCloseButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        Common::Scripts::Tween::TweenSetting* tweens = deleteTargetTweenSetting.Get();
        if (!tweens) throw std::logic_error("NotificationCloseButton " + gameObject().Path() + " has no deleteTargetTweenSetting");
        // The tweens come from the referenced component, but the object removed is the root of the
        // button's hierarchy, so the two may be different objects.
        Common::Scripts::EscapeRoom::UI::Base::DialogPatterns::HideAndDestroy(*tweens, gameObject().Root());
    });
}

void RegisterNotificationPopupComponents() {
    const std::string ns = "Quillon.Home.Scripts.UI.NotificationPopup.";
    Platform::ComponentBuilder<NotificationPopupManager>("NotificationPopupManager", ns + "NotificationPopupManager")
        .Field("textComponent", &NotificationPopupManager::textComponent)
        .Register();
    Common::Scripts::EscapeRoom::UI::Base::ButtonBuilder<NotificationCloseButton>("NotificationCloseButton", ns + "NotificationCloseButton")
        .Field("deleteTargetTweenSetting", &NotificationCloseButton::deleteTargetTweenSetting)
        .Register();
}

}  // namespace Quillon::Home::Scripts::UI::NotificationPopup
