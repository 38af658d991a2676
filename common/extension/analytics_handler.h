// The one way game code reports a player action: a named custom event with its parameters,
// handed to the analytics service of the run.
#pragma once

#include <string>

#include "platform/analytics/analytics_service.h"

class AnalyticsHandler {
public:
    AnalyticsHandler() = delete;

    // Records the event; with isImmediately the service is asked to send everything now,
    // otherwise it sends on its own schedule. Delivery and retries are the service's.
    static void SendCustomEvent(const std::string& eventName, const Quillon::Platform::AnalyticsParameters& parameters,
                                bool isImmediately);
};
