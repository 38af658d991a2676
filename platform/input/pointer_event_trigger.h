// The per-object pointer-event component: an ordered list of entries, each pairing one pointer
// event type with a callback. The pointer input system delivers press, release and click to the
// nearest object, from the hit object up its parents, that carries one of these. Moves of a
// pointer that is down go to the nearest object, from the hit up its parents, with an entry for
// a drag type: Drag on every move; BeginDrag once the pointer has gone further than the drag
// threshold from where it went down, EndDrag at its release. A press that became a drag is no
// click: the object that took the press gets its release when the drag begins, and no click.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Quillon::Platform {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, Drag, BeginDrag, EndDrag };

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen point of this event
    Vector2 pressPosition;  // screen point where the pointer went down
    Vector2 delta;          // screen movement since the pointer's previous event
};

class PointerEventTrigger : public Component {
public:
    struct Entry {
        EventTriggerType eventID;
        std::function<void(const PointerEventData&)> callback;
    };

    // In the order added; entries of the same type run in this order.
    std::vector<Entry> triggers;

    // Runs every entry of `type`. Entries added by a callback run from the next event on.
    void Invoke(EventTriggerType type, const PointerEventData& data) const;
    // Whether an entry takes Drag, BeginDrag or EndDrag.
    bool HandlesDrags() const;
};

}  // namespace Quillon::Platform
