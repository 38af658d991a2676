// The start of the analytics service, once at app start: the start-up scene awaits it before it
// does anything else. With AnalyticsHandler it makes up the reporting layer, which the home app
// and the room framework both reach from here.
#pragma once

#include "platform/core/task.h"

class InitializeAnalytics {
public:
    InitializeAnalytics() = delete;

    // Starts the run's analytics service with the deployment's environment ("dev" unless the
    // settings name another) and awaits its check for the data-privacy consents it needs. A
    // consent check that cannot be made is logged as "ERROR: InitializeAnalytics" and the task
    // completes; any other failure reaches the awaiting code.
    static Quillon::Platform::Task<void> InitAnalytics();
};
