/*
 * Gives the home menu's buttons their press actions and registers them, including the close and
 * credits buttons declared in menu_buttons.h. Two of them open the template in their own field;
 * the close button needs none.
 */
#include "home/ui/menu_popup/language_button.h"

#include "common/ui/button_builder.h"
#include "common/ui/dialog_patterns.h"
#include "home/ui/menu_popup/menu_buttons.h"

namespace Quillon::Home::Scripts::UI::MenuPopup {

namespace Patterns = Common::Scripts::EscapeRoom::UI::Base::DialogPatterns;
using Common::Scripts::EscapeRoom::UI::Base::ButtonBuilder;

void LanguageButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::Open(world(), selectLanguagePrefab); });
}

void CloseButton::OnStart() {
    ButtonBase::OnStart();
    // The button passes its own object and DestroyRoot removes the whole hierarchy above it, so
    // the button may sit at any depth in the menu.
    AddClickListener([this] { Patterns::DestroyRoot(gameObject()); });
}

void CreditButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::Open(world(), creditPrefab); });
}

void RegisterMenuPopupComponents() {
    const std::string ns = "Quillon.Home.Scripts.UI.MenuPopup.";
    ButtonBuilder<LanguageButton>("MenuPopup.LanguageButton", ns + "LanguageButton")
        .Field("selectLanguagePrefab", &LanguageButton::selectLanguagePrefab)
        .Register();
    // The "MenuPopup." prefix tells this type from the other dialogs' close buttons.
    ButtonBuilder<CloseButton>("MenuPopup.CloseButton", ns + "CloseButton").Register();
    ButtonBuilder<CreditButton>("MenuPopup.CreditButton", ns + "CreditButton").Field("creditPrefab", &CreditButton::creditPrefab).Register();
}

}  // namespace Quillon::Home::Scripts::UI::MenuPopup
