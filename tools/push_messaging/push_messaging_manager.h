// Starts the platform's push messaging when its object is created, so that the device can receive
// push notifications, and logs what the service reports. The app sends the token to no server of
// its own and reacts to no message: showing notifications in the background is the service's work.
// Not a singleton; what it subscribes lasts as long as the messaging service.
#pragma once

#include "platform/core/component.h"
#include "platform/push/push_messaging.h"

class PushMessagingManager : public Quillon::Platform::Component {
public:
    static constexpr const char* kTokenReceivedLine = "Received a new registration token";
    static constexpr const char* kMessageReceivedLine = "Received a new message from: ";
    static constexpr const char* kDependencyErrorLine = "Could not resolve all push messaging dependencies: ";

    PushMessagingManager() = default;

    // Called by the messaging service on its own thread; they only write a log line. The token's
    // value is a credential of the device and never goes to the log.
    static void OnTokenReceived(const Quillon::Platform::PushMessagingService& sender, const Quillon::Platform::TokenReceivedEventArgs& token);
    static void OnMessageReceived(const Quillon::Platform::PushMessagingService& sender, const Quillon::Platform::MessageReceivedEventArgs& e);

protected:
    void OnCreated() override;
};

namespace Quillon::Tools {
// Adds PushMessagingManager to the component registry.
void RegisterPushMessagingComponents();
}  // namespace Quillon::Tools
