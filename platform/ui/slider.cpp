/*
 * Turns presses and drags into a value from 0 to 1 and shows it through rectangle anchors. A
 * pointer event passes its screen position to ValueAt, and the result goes to SetValue, which
 * stores it, moves the anchors and then publishes it. OnCreated clamps and shows the authored
 * value without publishing, so subscribers read the start value themselves.
 */
#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/input/pointer_event_trigger.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/components2d.h"
#include "platform/scene2d/ui_layout.h"

namespace Quillon::Platform {

void Slider::SetValue(float newValue) {
    newValue = std::clamp(newValue, 0.0f, 1.0f);
    // Dragging on past an end keeps giving the same clamped value, which is published once.
    if (newValue == value) return;
    value = newValue;
    ShowValue();
    onValueChanged_.OnNext(value);
}

float Slider::ValueAt(Vector2 screenPoint) const {
    // Pointer events come from the input system of the run, in its screen pixels.
    const PointerInput* input = PointerInput::CurrentIfAny();
    const GameObject* rootCanvas = nullptr;
    // The walk goes on to the root, so the outermost of nested canvases is used.
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) rootCanvas = o;
    if (!input || !rootCanvas) return value;
    const Vector2 screen = input->ScreenSize();
    const std::optional<Rect> rect = CanvasRectOf(gameObject(), screen);
    if (!rect) return value;
    const Rect onScreen = CanvasToScreen(*rect, ComputeCanvasSpace(rootCanvas->GetComponent<CanvasScaler>(), screen), screen);
    if (onScreen.width <= 0) return value;
    // With the rectangle at x = 100 and 400 wide, a press at 200 gives 0.25 and one at 50 gives 0.
    return std::clamp((screenPoint.x - onScreen.x) / onScreen.width, 0.0f, 1.0f);
}

void Slider::OnCreated() {
    value = std::clamp(value, 0.0f, 1.0f);
    ShowValue();
    auto* trigger = gameObject().GetComponent<PointerEventTrigger>();
    if (!trigger) trigger = &gameObject().AddComponent<PointerEventTrigger>();
    // The value jumps to the press point and follows the pointer until it is released.
    const Ref<Slider> self(this);
    auto follow = [self](const PointerEventData& data) {
        if (Slider* s = self.Get(); s && s->interactable && s->IsActiveAndEnabled()) s->SetValue(s->ValueAt(data.position));
    };
    trigger->triggers.push_back({EventTriggerType::PointerDown, follow});
    trigger->triggers.push_back({EventTriggerType::Drag, follow});
}

void Slider::ShowValue() {
    if (GameObject* fill = fillRect.Get()) fill->transform().Rect().anchorMax.x = value;
    if (GameObject* handle = handleRect.Get()) {
        RectData& r = handle->transform().Rect();
        r.anchorMin.x = r.anchorMax.x = value;
    }
}

}  // namespace Quillon::Platform
