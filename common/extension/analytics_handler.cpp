/*
 * Passes an event to the analytics service if the run has one. With no service the event is logged
 * and dropped, not queued, and the caller gets no signal.
 */
#include "common/extension/analytics_handler.h"

#include "platform/core/log.h"

void AnalyticsHandler::SendCustomEvent(const std::string& eventName, const Quillon::Platform::AnalyticsParameters& parameters,
                                       bool isImmediately) {
    using namespace Quillon::Platform;
    AnalyticsService* service = AnalyticsService::CurrentIfAny();
    if (!service) {
        Log::Error("AnalyticsHandler: no analytics service, the event " + eventName + " is lost");
        return;
    }
    service->RecordEvent(eventName, parameters);
    if (isImmediately) service->Flush();
}
