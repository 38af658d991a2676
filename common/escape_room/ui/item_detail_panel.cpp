/*
 * Handles taps on the item close-up. A click on the picture only sends a script event and changes
 * nothing here, while the close button plays the canvas's hiding tween, if it has one, before
 * destroying it.
 */
#include "common/escape_room/ui/item_detail_panel.h"

#include "common/extension/pointer_event_extension.h"
#include "common/tween/tween_setting.h"
#include "platform/core/world.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item::ItemDetailPanel {

void ItemDetailPanel::OnStart() {
    Extension::PointerEventExtension::AddEventListener(gameObject(), Platform::EventTriggerType::PointerClick,
                                                      [this] { world().SendScriptEvent(gameObject(), "UseItem"); });
}

void ItemDetailPanelCloseButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        Platform::GameObject& canvas = gameObject().Root();
        // The destroy callback may run after the tween, when the canvas could already be gone, so
        // it holds a Ref and checks it instead of keeping a raw pointer.
        Platform::Ref<Platform::GameObject> canvasRef(&canvas);
        auto* tween = canvas.ChildCount() > 0 ? canvas.Child(0).GetComponent<Tween::TweenSetting>() : nullptr;
        auto destroy = [canvasRef] {
            if (Platform::GameObject* c = canvasRef.Get()) c->world().Destroy(*c);
        };
        if (tween)
            tween->StartHidingTweens(destroy, false);
        else
            destroy();
    });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item::ItemDetailPanel
