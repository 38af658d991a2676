#include "home/ui/menu_popup/language_button.h"

#include "common/ui/button_builder.h"
#include "common/ui/dialog_patterns.h"

namespace Quillon::Home::Scripts::UI::MenuPopup {

void LanguageButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Common::Scripts::EscapeRoom::UI::Base::DialogPatterns::Open(world(), selectLanguagePrefab); });
}

void RegisterMenuPopupComponents() {
    Common::Scripts::EscapeRoom::UI::Base::ButtonBuilder<LanguageButton>("MenuPopup.LanguageButton",
                                                                          "Quillon.Home.Scripts.UI.MenuPopup.LanguageButton")
        .Field("selectLanguagePrefab", &LanguageButton::selectLanguagePrefab)
        .Register();
}

}  // namespace Quillon::Home::Scripts::UI::MenuPopup
