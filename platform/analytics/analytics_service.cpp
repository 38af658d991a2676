/*
 * Holds the service's virtual destructor, defined once, out of line.
 */
#include "platform/analytics/analytics_service.h"

namespace Quillon::Platform {

AnalyticsService::~AnalyticsService() = default;

}  // namespace Quillon::Platform
