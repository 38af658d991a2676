// The item detail canvas: a tap on its picture hands the shown item to the room script ("UseItem"),
// and its close button hides and removes the canvas.
#pragma once

#include "common/ui/button_base.h"
#include "platform/core/component.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item::ItemDetailPanel {

class ItemDetailPanel : public Platform::Component {
protected:
    void OnStart() override;
};

class ItemDetailPanelCloseButton : public Scripts::EscapeRoom::UI::Base::ButtonBase {
protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item::ItemDetailPanel
