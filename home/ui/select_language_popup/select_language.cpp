/*
 * Keeps the language dialog's colours in step with the chosen language. The dialog colours itself
 * once at start from the current language; after that each language button changes the language
 * and then asks the SelectLanguage on its root object to recolour. The buttons hold no reference
 * to the dialog and find it through the hierarchy at each click.
 */
#include "home/ui/select_language_popup/select_language.h"

#include <stdexcept>

#include "common/language/language_manager.h"
#include "common/ui/button_builder.h"
#include "common/ui/dialog_patterns.h"
#include "common/language/language_type_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Quillon::Home::Scripts::UI::SelectLanguagePopup {

using Common::Scripts::LanguageManager;
using Common::Scripts::Types::LanguageType;

void SelectLanguage::OnStart() { ChangeButtonColor(LanguageManager::GetCurrentLanguage()); }

// The enum value serves as the index: a language of value 2 selects the third image, and the rest
// get the unselected colour.
void SelectLanguage::ChangeButtonColor(LanguageType selectedLanguage) {
    const auto selected = static_cast<size_t>(selectedLanguage);
    for (size_t i = 0; i < languageButtonImages.size(); ++i) {
        Platform::Image* image = languageButtonImages[i].Get();
        // An empty slot is logged and skipped, so one missing image does not stop the others from
        // being coloured.
        if (!image) {
            Platform::Log::Error("SelectLanguage on " + gameObject().Path() + ": languageButtonImages[" + std::to_string(i) + "] is empty");
            continue;
        }
        const Platform::Color& color = i == selected ? selectedColor : unselectedColor;
        image->color = color;
        if (auto* label = image->gameObject().GetComponentInChildren<Platform::TextLabel>(true)) label->color = color;
    }
}

// The base OnStart comes first for the common button set-up.
void LanguageButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        LanguageManager::ChangeLanguage(myButton);
        // The language has already changed at this point, so a dialog without SelectLanguage on
        // its root throws after the switch, not instead of it.
        auto* dialog = gameObject().Root().GetComponent<SelectLanguage>();
        if (!dialog) throw std::logic_error("the language dialog " + gameObject().Root().Path() + " has no SelectLanguage on its root");
        dialog->ChangeButtonColor(myButton);
    });
}

void CloseButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Common::Scripts::EscapeRoom::UI::Base::DialogPatterns::DestroyRoot(gameObject()); });
}

void RegisterSelectLanguagePopupComponents() {
    using Common::Scripts::EscapeRoom::UI::Base::ButtonBuilder;
    const std::string ns = "Quillon.Home.Scripts.UI.SelectLanguagePopup.";
    Platform::ComponentBuilder<SelectLanguage>("SelectLanguage", ns + "SelectLanguage")
        .Field("languageButtonImages", &SelectLanguage::languageButtonImages)
        .Field("selectedColor", &SelectLanguage::selectedColor)
        .Field("unselectedColor", &SelectLanguage::unselectedColor)
        .Register();
    // The myButton field gives each button its language; one left unset stays at English. The
    // "SelectLanguagePopup." prefix keeps these short names apart from other components called
    // LanguageButton or CloseButton.
    ButtonBuilder<LanguageButton>("SelectLanguagePopup.LanguageButton", ns + "LanguageButton").Field("myButton", &LanguageButton::myButton).Register();
    ButtonBuilder<CloseButton>("SelectLanguagePopup.CloseButton", ns + "CloseButton").Register();
}

}  // namespace Quillon::Home::Scripts::UI::SelectLanguagePopup
