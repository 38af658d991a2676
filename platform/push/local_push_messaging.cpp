/*
 * Puts each injected token or message on the service's thread, where it is delivered at once if a
 * subscription of its kind has been seen and kept otherwise. The first subscription of that kind
 * hands over the kept ones in order.
 */
#include "platform/push/local_push_messaging.h"

#include <utility>

namespace Quillon::Platform {

LocalPushMessaging::~LocalPushMessaging() { StopServiceThread(); }

void LocalPushMessaging::InjectToken(std::string token) {
    RunOnServiceThread([this, token = std::move(token)] {
        if (tokenListened_)
            DeliverToken(token);
        else
            waitingTokens_.push_back(token);
    });
}

void LocalPushMessaging::InjectMessage(PushMessage message) {
    RunOnServiceThread([this, message = std::move(message)] {
        if (messageListened_)
            DeliverMessage(message);
        else
            waitingMessages_.push_back(message);
    });
}

void LocalPushMessaging::OnTokenSubscribed() {
    tokenListened_ = true;
    // The exchange empties the list, so a second subscription replays nothing.
    for (const std::string& token : std::exchange(waitingTokens_, {})) DeliverToken(token);
}

void LocalPushMessaging::OnMessageSubscribed() {
    messageListened_ = true;
    for (const PushMessage& message : std::exchange(waitingMessages_, {})) DeliverMessage(message);
}

}  // namespace Quillon::Platform
