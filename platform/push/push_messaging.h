// The push messaging service of the platform: a dependency check that may repair what it can, the
// service's default app instance, and the registration-token and message-received events. Like a
// phone's real service it works on a thread of its own: the check's continuation and both events
// run there, never on the main thread, so what they do must be safe off it (a log line is).
// The run's service is PushMessagingService::Current().
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/run_service.h"
#include "platform/core/stream.h"

namespace Quillon::Platform {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableDisabled, UnavailableOutOfDate, UnavailableOther };

// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);

struct PushMessage {
    std::string From;  // who sent it (the sender id or topic)
    std::string MessageId;
    std::map<std::string, std::string> Data;
};

struct TokenReceivedEventArgs {
    std::string Token;
};

struct MessageReceivedEventArgs {
    PushMessage Message;
};

// The service's app instance that messaging registers under.
struct PushAppInstance {
    std::string Name;
};

class PushMessagingService : public RunService<PushMessagingService> {
public:
    static constexpr const char* kNoCurrent = "no push messaging service is running";
    static constexpr const char* kDefaultAppName = "[DEFAULT]";

    using TokenHandler = std::function<void(const PushMessagingService& sender, const TokenReceivedEventArgs&)>;
    using MessageHandler = std::function<void(const PushMessagingService& sender, const MessageReceivedEventArgs&)>;

    // Stops the service's thread; whatever it had queued is dropped.
    virtual ~PushMessagingService();

    // Checks the service's dependencies and repairs them where it can; `continuation` runs on the
    // service's thread with the outcome.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // The default app instance, made on the first call.
    const PushAppInstance& DefaultInstance();

    // Handlers stay until their subscription ends or the service does; both may be called from
    // any thread.
    Subscription SubscribeTokenReceived(TokenHandler handler);
    Subscription SubscribeMessageReceived(MessageHandler handler);
    // Holds `subscription` for as long as the service lives, for a subscriber whose handlers
    // outlast it. Any thread.
    void KeepForServiceLife(Subscription subscription);

    // Blocks until everything queued on the service's thread so far has run (tests, shutdown).
    void WaitUntilIdle();

protected:
    PushMessagingService();
    // What the check finds, decided on the service's thread.
    virtual DependencyStatus CheckDependencies() = 0;
    // Called on the service's thread after a handler of that kind was added.
    virtual void OnTokenSubscribed() {}
    virtual void OnMessageSubscribed() {}

    // Every implementation calls this first in its destructor: the thread calls its overrides.
    void StopServiceThread();
    // Queue work on the service's thread.
    void RunOnServiceThread(std::function<void()> work);
    void DeliverToken(const std::string& token);
    void DeliverMessage(const PushMessage& message);

private:
    template <class Handler>
    struct Handlers {
        std::mutex mutex;
        uint64_t nextId = 0;
        std::vector<std::pair<uint64_t, std::shared_ptr<Handler>>> entries;
    };
    template <class Handler>
    static Subscription Add(const std::shared_ptr<Handlers<Handler>>& list, Handler handler);
    template <class Handler>
    static std::vector<std::shared_ptr<Handler>> Snapshot(Handlers<Handler>& list);
    void Loop();

    std::mutex mutex_;
    std::unique_ptr<PushAppInstance> defaultInstance_;
    SubscriptionBag kept_;  // guarded by mutex_
    std::shared_ptr<Handlers<TokenHandler>> tokenHandlers_;
    std::shared_ptr<Handlers<MessageHandler>> messageHandlers_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: it stops before anything it uses goes
};

}  // namespace Quillon::Platform
