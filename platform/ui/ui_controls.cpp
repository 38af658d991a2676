/*
 * Describes the slider and the scroll view to the component registry, binding each authored field
 * name to the member that holds it. The runtime state, such as the scroll view's velocity and drag
 * flag, has no field here.
 */
#include "platform/ui/ui_controls.h"

#include "platform/content/field_codec.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"

namespace Quillon::Platform {

void RegisterUiControlComponents() {
    // The field names are the keys of authored data, so renaming one needs the content changed
    // with it.
    ComponentBuilder<Slider>("Slider", "Quillon.Platform.Slider")
        .Field("value", &Slider::value)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("interactable", &Slider::interactable)
        .Register();
    ComponentBuilder<ScrollView>("ScrollView", "Quillon.Platform.ScrollView")
        .Field("content", &ScrollView::content)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Register();
}

}  // namespace Quillon::Platform
