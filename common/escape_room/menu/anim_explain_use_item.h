// The item-use demonstration on the how-to's fourth page: a tap marker taps the item in the bar,
// then the place it is used on, then the item again, and the pictures change as a real use would;
// it repeats for as long as the page lives. It starts when the component is first enabled, which
// the how-to canvas does once the page has been shown.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::HowTo {

class AnimExplainUseItem : public Platform::Component {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.HowTo.AnimExplainUseItem";
    // One cycle of the demonstration, in seconds.
    static constexpr float kCycleSeconds = 8.5f;

    Platform::ObjectRef _tapRectTransform;  // the tap marker (a UI rectangle)
    Platform::ObjectRef _tapImage;          // the marker's tap flash
    Platform::ObjectRef _initItemImage;     // the item as it waits in the bar
    Platform::ObjectRef _topImage;          // the place after the item was used on it
    Platform::ObjectRef _itemImage;         // the item's picture after the use

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::HowTo
