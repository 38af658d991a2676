// A horizontal slider for UI canvases: a value from 0 to 1 that the player sets by pressing on
// the slider's rectangle and dragging along it. The fill and handle rectangles, when authored,
// follow the value; every change of the value is published to the value-changed stream.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/stream.h"

namespace Quillon::Platform {

class Slider : public Component {
public:
    // Authored: the start value, and the rectangles that show it. The fill rectangle's right
    // anchor and the handle's horizontal anchors are set to the value.
    float value = 1;
    ObjectRef fillRect;
    ObjectRef handleRect;
    bool interactable = true;

    Slider() = default;

    float Value() const { return value; }
    // Clamps to 0..1; publishes on OnValueChanged when the value changes.
    void SetValue(float newValue);
    Subject<float>& OnValueChanged() { return onValueChanged_; }

    // The value at a screen point: its horizontal position across the slider's rectangle.
    float ValueAt(Vector2 screenPoint) const;

protected:
    void OnCreated() override;

private:
    void ShowValue();

    Subject<float> onValueChanged_;
};

}  // namespace Quillon::Platform
