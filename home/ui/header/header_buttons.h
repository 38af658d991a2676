// The home screen's header: buttons that open the achievement dialog, the get-key dialog and the
// home menu, each from its own template.
#pragma once

#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Home::Scripts::UI::Header {

class OpenAchievementPopup : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> achievementPopupPrefab;

protected:
    void OnStart() override;
};

class OpenGetKeyPopup : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> getKeyPopupPrefab;

protected:
    void OnStart() override;
};

class OpenMenuPopup : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> menuPopup;

protected:
    void OnStart() override;
};

// Adds "OpenAchievementPopup", "OpenGetKeyPopup" and "OpenMenuPopup" to the component registry.
void RegisterHeaderComponents();

}  // namespace Quillon::Home::Scripts::UI::Header
