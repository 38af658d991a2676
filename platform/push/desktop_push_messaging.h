// Push messaging on a desktop: there is no phone messaging service underneath, so the dependency
// check reports it missing and nothing is ever delivered.
#pragma once

#include "platform/push/push_messaging.h"

namespace Quillon::Platform {

class DesktopPushMessaging : public PushMessagingService {
public:
    DesktopPushMessaging() = default;
    ~DesktopPushMessaging() override { StopServiceThread(); }

protected:
    DependencyStatus CheckDependencies() override { return DependencyStatus::UnavailableMissing; }
};

}  // namespace Quillon::Platform
