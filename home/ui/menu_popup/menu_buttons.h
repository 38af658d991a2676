// The home menu's buttons besides the language button: the menu's close button, which removes the
// menu at once, and the credits button, which opens the credits dialog.
#pragma once

#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Home::Scripts::UI::MenuPopup {

class CloseButton : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
protected:
    void OnStart() override;
};

class CreditButton : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> creditPrefab;

protected:
    void OnStart() override;
};

}  // namespace Quillon::Home::Scripts::UI::MenuPopup
