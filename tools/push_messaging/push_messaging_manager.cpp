/*
 * Checks the messaging service's dependencies when the component is created and, once they are
 * available, subscribes two static handlers. A missing service or a failed check ends in one error
 * line with a shared prefix, and nothing is subscribed. Neither the continuation nor the handlers
 * hold a pointer to the component, so it can be destroyed at any moment.
 */
#include "tools/push_messaging/push_messaging_manager.h"

#include "platform/content/field_codec.h"
#include "platform/core/log.h"

using namespace Quillon::Platform;

void PushMessagingManager::OnCreated() {
    PushMessagingService* service = PushMessagingService::CurrentIfAny();
    if (!service) {
        Log::Error(std::string(kDependencyErrorLine) + "no push messaging service in this run");
        return;
    }
    // The continuation runs on the service's thread: it touches the service and the log only,
    // never this component, which may be gone by then.
    service->CheckAndFixDependenciesAsync([service](DependencyStatus status) {
        if (status != DependencyStatus::Available) {
            Log::Error(std::string(kDependencyErrorLine) + DependencyStatusName(status));
            return;
        }
        service->DefaultInstance();
        // Handing the subscription to the service keeps it alive after this function returns, and
        // after the component is gone.
        service->KeepForServiceLife(service->SubscribeTokenReceived(&PushMessagingManager::OnTokenReceived));
        service->KeepForServiceLife(service->SubscribeMessageReceived(&PushMessagingManager::OnMessageReceived));
    });
}

void PushMessagingManager::OnTokenReceived(const PushMessagingService&, const TokenReceivedEventArgs&) { Log::Info(kTokenReceivedLine); }

void PushMessagingManager::OnMessageReceived(const PushMessagingService&, const MessageReceivedEventArgs& e) {
    // Logs the sender only; the message's data stays out of the log.
    Log::Info(kMessageReceivedLine + e.Message.From);
}

namespace Quillon::Tools {

void RegisterPushMessagingComponents() { ComponentBuilder<PushMessagingManager>("PushMessagingManager", "PushMessagingManager").Register(); }

}  // namespace Quillon::Tools
