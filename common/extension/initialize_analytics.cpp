#include "common/extension/initialize_analytics.h"

#include "platform/analytics/analytics_service.h"
#include "platform/core/log.h"
#include "platform/settings/deployment_settings.h"

namespace {

constexpr const char* kDefaultEnvironment = "dev";

std::string Environment() {
    using Quillon::Platform::DeploymentSettings;
    if (DeploymentSettings::HasCurrent() && !DeploymentSettings::Current().analytics.environment.empty())
        return DeploymentSettings::Current().analytics.environment;
    return kDefaultEnvironment;
}

}  // namespace

Quillon::Platform::Task<void> InitializeAnalytics::InitAnalytics() {
    using namespace Quillon::Platform;
    AnalyticsService& service = AnalyticsService::Current();
    // Named, not temporaries of the awaited expressions, which the coroutine frame would have
    // to keep alive across the suspension.
    AnalyticsOptions options{Environment()};
    try {
        co_await service.Initialize(std::move(options));
        // Which consents it asks for is the service's concern; the start only waits for it.
        Task<std::vector<std::string>> consents = service.CheckForRequiredConsents();
        co_await consents;
    } catch (const ConsentCheckError& e) {
        Log::Error("ERROR: InitializeAnalytics");
        Log::Error(std::string("analytics consent check: ") + e.what());
        co_return;
    }
    Log::Info("Complete: InitializeAnalytics");
}
