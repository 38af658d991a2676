/*
 * Runs an object's callbacks for one pointer event type, in list order, and tells whether the
 * object wants drags.
 */
#include "platform/input/pointer_event_trigger.h"

#include "platform/core/guard.h"
#include "platform/core/game_object.h"

namespace Quillon::Platform {

void PointerEventTrigger::Invoke(EventTriggerType type, const PointerEventData& data) const {
    // The callbacks are copied out first, because one that adds or removes entries would
    // invalidate a loop over `triggers`. Entries without a callback are skipped.
    std::vector<std::function<void(const PointerEventData&)>> run;
    for (const Entry& e : triggers)
        if (e.eventID == type && e.callback) run.push_back(e.callback);
    // A handler's fault is logged and the other handlers of the event still run.
    for (const auto& callback : run)
        Guarded([this] { return "Error in a pointer handler of " + gameObject().Path(); }, [&] { callback(data); });
}

bool PointerEventTrigger::HandlesDrags() const {
    for (const Entry& e : triggers)
        if (e.eventID == EventTriggerType::Drag || e.eventID == EventTriggerType::BeginDrag || e.eventID == EventTriggerType::EndDrag) return true;
    return false;
}

}  // namespace Quillon::Platform
