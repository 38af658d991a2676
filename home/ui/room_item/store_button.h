// The tile's store button: opens the app's store page. It has neither press sound nor press
// animation, as it does not run the common button set-up.
#pragma once

#include "common/ui/button_base.h"

namespace Quillon::Home::Scripts::UI::RoomItem {

class StoreButton : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
protected:
    void OnStart() override;
};

}  // namespace Quillon::Home::Scripts::UI::RoomItem
