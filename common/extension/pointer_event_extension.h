// Attaching pointer-event listeners to scene objects: buttons and room objects add their click,
// press and release actions through here, and the actions run in the order they were added.
#pragma once

#include <concepts>
#include <functional>

#include "platform/core/game_object.h"
#include "platform/input/pointer_event_trigger.h"

namespace Quillon::Common::Scripts::Extension {

class PointerEventExtension {
public:
    // Appends an entry for `triggerType` to the pointer-event component of `g` (added if `g` has
    // none). Every call appends, also for a type already present; the event data is ignored.
    // The action is kept as it is given: a small lambda then fits inside the entry's function,
    // with no memory of its own for each of a view's many listeners.
    template <class F>
        requires std::invocable<F&>
    static void AddEventListener(Platform::GameObject& g, Platform::EventTriggerType triggerType, F callback) {
        GetOrAddComponent<Platform::PointerEventTrigger>(g).triggers.push_back(
            {triggerType, [callback = std::move(callback)](const Platform::PointerEventData&) mutable { callback(); }});
    }

private:
    template <class T>
    static T& GetOrAddComponent(Platform::GameObject& obj) {
        if (T* existing = obj.GetComponent<T>()) return *existing;
        return obj.AddComponent<T>();
    }
};

}  // namespace Quillon::Common::Scripts::Extension
