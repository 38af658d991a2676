/*
 * Runs one worker thread that takes closures from a queue in order and executes them with the
 * mutex released. Dependency checks and the subscription hooks go through that queue, while
 * delivery calls the handlers from a snapshot of their list. mutex_ guards the queue, the busy and
 * stopping flags, the default instance and the kept subscriptions; each handler list has its own
 * mutex.
 */
#include "platform/push/push_messaging.h"

namespace Quillon::Platform {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableOutOfDate:
            return "UnavailableOutOfDate";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

// The thread may start before the derived part is built. Loop calls no override by itself; only
// queued work does.
PushMessagingService::PushMessagingService()
    : tokenHandlers_(std::make_shared<Handlers<TokenHandler>>()),
      messageHandlers_(std::make_shared<Handlers<MessageHandler>>()),
      thread_([this] { Loop(); }) {}

PushMessagingService::~PushMessagingService() { StopServiceThread(); }

void PushMessagingService::StopServiceThread() {
    {
        std::lock_guard lock(mutex_);
        // Derived and base destructors both call this, and the later call ends here.
        if (stopping_) return;
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // Joining waits for the closure now running to finish, so this must not be called from the
    // service's thread.
    if (thread_.joinable()) thread_.join();
    idle_.notify_all();
}

void PushMessagingService::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        // Set before unlocking, or WaitUntilIdle could see an empty queue while the last closure
        // still runs.
        busy_ = true;
        // Work may call RunOnServiceThread or DefaultInstance, which take this same mutex.
        lock.unlock();
        work();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void PushMessagingService::RunOnServiceThread(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void PushMessagingService::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // Stopping ends the wait too, since dropped work will never run. Called from the service's
    // thread this would wait on its own busy_ flag.
    idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && !busy_); });
}

void PushMessagingService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    RunOnServiceThread([this, continuation = std::move(continuation)] { continuation(CheckDependencies()); });
}

const PushAppInstance& PushMessagingService::DefaultInstance() {
    std::lock_guard lock(mutex_);
    if (!defaultInstance_) defaultInstance_ = std::make_unique<PushAppInstance>(PushAppInstance{kDefaultAppName});
    return *defaultInstance_;
}

template <class Handler>
Subscription PushMessagingService::Add(const std::shared_ptr<Handlers<Handler>>& list, Handler handler) {
    uint64_t id = 0;
    {
        std::lock_guard lock(list->mutex);
        id = ++list->nextId;
        list->entries.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
    }
    // The handle may outlive the service; it then has nothing left to end.
    std::weak_ptr<Handlers<Handler>> weak = list;
    return Subscription([weak, id] {
        if (auto alive = weak.lock()) {
            std::lock_guard lock(alive->mutex);
            std::erase_if(alive->entries, [id](const auto& e) { return e.first == id; });
        }
    });
}

// Handlers are called after the lock is released, so one may subscribe or end a subscription while
// it runs. The shared pointers keep a handler removed meanwhile alive, and it still gets the event
// in progress.
template <class Handler>
std::vector<std::shared_ptr<Handler>> PushMessagingService::Snapshot(Handlers<Handler>& list) {
    std::lock_guard lock(list.mutex);
    std::vector<std::shared_ptr<Handler>> out;
    for (const auto& entry : list.entries) out.push_back(entry.second);
    return out;
}

void PushMessagingService::KeepForServiceLife(Subscription subscription) {
    std::lock_guard lock(mutex_);
    kept_.Add(std::move(subscription));
}

Subscription PushMessagingService::SubscribeTokenReceived(TokenHandler handler) {
    Subscription s = Add(tokenHandlers_, std::move(handler));
    // Queued after Add, so the hook finds the new handler already in the list.
    RunOnServiceThread([this] { OnTokenSubscribed(); });
    return s;
}

Subscription PushMessagingService::SubscribeMessageReceived(MessageHandler handler) {
    Subscription s = Add(messageHandlers_, std::move(handler));
    RunOnServiceThread([this] { OnMessageSubscribed(); });
    return s;
}

void PushMessagingService::DeliverToken(const std::string& token) {
    const TokenReceivedEventArgs args{token};
    for (const auto& h : Snapshot(*tokenHandlers_)) (*h)(*this, args);
}

void PushMessagingService::DeliverMessage(const PushMessage& message) {
    const MessageReceivedEventArgs args{message};
    for (const auto& h : Snapshot(*messageHandlers_)) (*h)(*this, args);
}

}  // namespace Quillon::Platform
