// Registration of the UI controls: the slider and the scroll view.
#pragma once

namespace Quillon::Platform {

// Adds the UI control types to the component registry ("Slider", "ScrollView").
void RegisterUiControlComponents();

}  // namespace Quillon::Platform
