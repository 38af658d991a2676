// Subscription handles: a registration with a stream, a state table or a service ends when its
// handle is disposed or destroyed, whichever comes first, so nothing keeps calling an owner that
// forgot to clean up. A component (or object) keeps the handles it wants for its whole life in
// its SubscriptionBag, which the world ends when it is destroyed.
#pragma once

#include <functional>
#include <utility>
#include <memory>
#include <vector>

namespace Quillon::Platform {

class Component;
class GameObject;

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    // `end` releases the registration; it runs at most once.
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    // Ends the registration held so far before taking over the other one.
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    // Ends the registration now; later calls do nothing.
    void Dispose();
    bool IsDisposed() const { return !end_; }

    // Hands the registration to the bag of `owner`, so it ends when the owner is destroyed.
    void AddTo(GameObject& owner) &&;
    void AddTo(Component& owner) &&;

private:
    std::function<void()> end_;
};

// What ends with one owner: the handles it keeps, and the actions it runs once they have ended
// (timers and tasks it started, linked tweens). Ending the bag (or destroying it) ends each handle,
// oldest first; the actions are handed over to the owner's end, which runs each on its own.
class SubscriptionBag {
public:
    SubscriptionBag() = default;
    SubscriptionBag(const SubscriptionBag&) = delete;
    SubscriptionBag& operator=(const SubscriptionBag&) = delete;
    ~SubscriptionBag() { EndAll(); }

    void Add(Subscription subscription) { Held().subscriptions.push_back(std::move(subscription)); }
    // Room for `count` more handles, for an owner that knows how many it is about to add.
    void Reserve(size_t count) {
        auto& subscriptions = Held().subscriptions;
        subscriptions.reserve(subscriptions.size() + count);
    }
    void AddEndAction(std::function<void()> action) { Held().endActions.push_back(std::move(action)); }
    // A handle added while the bag ends (by a release that subscribes again) ends too.
    void EndAll();
    // The end actions added so far, in order; the bag keeps none of them.
    std::vector<std::function<void()>> TakeEndActions();
    size_t Size() const { return held_ ? held_->subscriptions.size() : 0; }
    bool Empty() const { return Size() == 0; }

private:
    struct Contents {
        std::vector<Subscription> subscriptions;
        std::vector<std::function<void()>> endActions;
    };
    Contents& Held() {
        if (!held_) held_ = std::make_unique<Contents>();
        return *held_;
    }

    // Every component and object has a bag and most never hold anything: the lists are made on
    // the first entry, so an empty bag is one pointer.
    std::unique_ptr<Contents> held_;
};

}  // namespace Quillon::Platform
