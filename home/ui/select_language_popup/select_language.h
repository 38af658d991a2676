// The language selection dialog: one button per language in LanguageType order, the current
// language's button (and its text) in the selected colour, the others in the unselected one; a
// button switches the language through LanguageManager and recolours the dialog, the close
// button removes the dialog at once.
#pragma once

#include <vector>

#include "common/language/language_type.h"
#include "common/ui/button_base.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Home::Scripts::UI::SelectLanguagePopup {

class SelectLanguage : public Platform::Component {
public:
    // Position i belongs to the LanguageType of value i.
    std::vector<Platform::ComponentRef<Platform::Image>> languageButtonImages;
    Platform::Color selectedColor{1.0f, 0.1607843f, 0.0f, 1.0f};
    Platform::Color unselectedColor{0.1372549f, 0.145098f, 0.2117647f, 1.0f};

    // Colours each button image, and the first text label on or below it, by whether its
    // position is the value of `selectedLanguage`. Positions past the list get nothing.
    void ChangeButtonColor(Common::Scripts::Types::LanguageType selectedLanguage);

protected:
    void OnStart() override;
};

class LanguageButton : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    Common::Scripts::Types::LanguageType myButton = Common::Scripts::Types::LanguageType::English;

protected:
    void OnStart() override;
};

class CloseButton : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
protected:
    void OnStart() override;
};

// Adds the dialog's components to the component registry as "SelectLanguage",
// "SelectLanguagePopup.LanguageButton" and "SelectLanguagePopup.CloseButton".
void RegisterSelectLanguagePopupComponents();

}  // namespace Quillon::Home::Scripts::UI::SelectLanguagePopup
