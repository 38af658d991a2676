#include "platform/input/pointer_event_trigger.h"

namespace Quillon::Platform {

void PointerEventTrigger::Invoke(EventTriggerType type, const PointerEventData& data) const {
    std::vector<std::function<void(const PointerEventData&)>> run;
    for (const Entry& e : triggers)
        if (e.eventID == type && e.callback) run.push_back(e.callback);
    for (const auto& callback : run) callback(data);
}

}  // namespace Quillon::Platform
