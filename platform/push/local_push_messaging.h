// A push messaging service on this machine, for tests and for trying the flow (`escape play
// --push-token ... --push-message ...`): its dependencies are available, and it delivers the tokens
// and messages it is given from its own thread, as the real service does. What it is given before
// anyone listens waits for the first handler of its kind, as a registration that completes after
// the app subscribed.
#pragma once

#include <string>
#include <vector>

#include "platform/push/push_messaging.h"

namespace Quillon::Platform {

class LocalPushMessaging : public PushMessagingService {
public:
    LocalPushMessaging() = default;
    ~LocalPushMessaging() override;

    // A new or refreshed registration token.
    void InjectToken(std::string token);
    void InjectMessage(PushMessage message);

protected:
    DependencyStatus CheckDependencies() override { return DependencyStatus::Available; }
    void OnTokenSubscribed() override;
    void OnMessageSubscribed() override;

private:
    // Touched on the service's thread only.
    bool tokenListened_ = false;
    bool messageListened_ = false;
    std::vector<std::string> waitingTokens_;
    std::vector<PushMessage> waitingMessages_;
};

}  // namespace Quillon::Platform
