#include "platform/analytics/analytics_service.h"

#include <atomic>

namespace Quillon::Platform {

namespace {
std::atomic<AnalyticsService*> g_current{nullptr};
}

AnalyticsService::~AnalyticsService() {
    AnalyticsService* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

AnalyticsService* AnalyticsService::Current() { return g_current.load(); }

void AnalyticsService::MakeCurrent() { g_current.store(this); }

}  // namespace Quillon::Platform
