// The analytics service: named custom events with string-keyed parameters (texts or numbers),
// started once with options and a consent check, flushed on demand. Game code sends through
// AnalyticsHandler; the service of the run is AnalyticsService::Current().
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/run_service.h"
#include "platform/core/task.h"

namespace Quillon::Platform {

using AnalyticsValue = std::variant<std::string, int64_t, double>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParameters parameters;
    std::string time;  // UTC, "2026-12-30T01:50:00.123Z"

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

struct AnalyticsOptions {
    std::string environment;
};

// The consent check could not be made (as opposed to any other failure of the start).
class ConsentCheckError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnalyticsService : public RunService<AnalyticsService> {
public:
    static constexpr const char* kNoCurrent = "no analytics service is running";
    AnalyticsService() = default;
    virtual ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    virtual Task<void> Initialize(AnalyticsOptions options) = 0;
    // The identifiers of the data-privacy consents the service needs before it may collect.
    virtual Task<std::vector<std::string>> CheckForRequiredConsents() = 0;
    // Records one event; returns at once, never waiting for the network.
    virtual void RecordEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    // Asks for every recorded event to be sent now; returns at once.
    virtual void Flush() = 0;
};

}  // namespace Quillon::Platform
