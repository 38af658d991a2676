/*
 * Each button adds a press listener when it starts, and a press opens the template held in that
 * button's own field, in the button's world. Registration ties each field to a name.
 */
#include "home/ui/header/header_buttons.h"

#include "common/ui/button_builder.h"
#include "common/ui/dialog_patterns.h"

namespace Quillon::Home::Scripts::UI::Header {

namespace Patterns = Common::Scripts::EscapeRoom::UI::Base::DialogPatterns;
using Common::Scripts::EscapeRoom::UI::Base::ButtonBuilder;

void OpenAchievementPopup::OnStart() {
    ButtonBase::OnStart();
    // The listener captures the button, not the template, so the field is read at each press and a
    // value assigned after start still counts.
    AddClickListener([this] { Patterns::Open(world(), achievementPopupPrefab); });
}

void OpenGetKeyPopup::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::Open(world(), getKeyPopupPrefab); });
}

void OpenMenuPopup::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::Open(world(), menuPopup); });
}

void RegisterHeaderComponents() {
    const std::string ns = "Quillon.Home.Scripts.UI.Header.";
    // The full name is the prefix plus the type, here
    // "Quillon.Home.Scripts.UI.Header.OpenAchievementPopup".
    ButtonBuilder<OpenAchievementPopup>("OpenAchievementPopup", ns + "OpenAchievementPopup")
        .Field("achievementPopupPrefab", &OpenAchievementPopup::achievementPopupPrefab)
        .Register();
    ButtonBuilder<OpenGetKeyPopup>("OpenGetKeyPopup", ns + "OpenGetKeyPopup").Field("getKeyPopupPrefab", &OpenGetKeyPopup::getKeyPopupPrefab).Register();
    ButtonBuilder<OpenMenuPopup>("OpenMenuPopup", ns + "OpenMenuPopup").Field("menuPopup", &OpenMenuPopup::menuPopup).Register();
}

}  // namespace Quillon::Home::Scripts::UI::Header
