// The home menu's language button: opens the language selection dialog.
#pragma once

#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Home::Scripts::UI::MenuPopup {

class LanguageButton : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> selectLanguagePrefab;

protected:
    void OnStart() override;
};

// Adds the home menu's buttons to the component registry: "MenuPopup.LanguageButton",
// "MenuPopup.CloseButton" and "MenuPopup.CreditButton".
void RegisterMenuPopupComponents();

}  // namespace Quillon::Home::Scripts::UI::MenuPopup
