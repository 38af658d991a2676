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

// The handles one owner keeps; ending the bag (or destroying it) ends each, oldest first.
class SubscriptionBag {
public:
    SubscriptionBag() = default;
    SubscriptionBag(const SubscriptionBag&) = delete;
    SubscriptionBag& operator=(const SubscriptionBag&) = delete;
    ~SubscriptionBag() { EndAll(); }

    void Add(Subscription subscription) {
        if (!held_) held_ = std::make_unique<std::vector<Subscription>>();
        held_->push_back(std::move(subscription));
    }
    // Room for `count` more handles, for an owner that knows how many it is about to add.
    void Reserve(size_t count) {
        if (!held_) held_ = std::make_unique<std::vector<Subscription>>();
        held_->reserve(held_->size() + count);
    }
    // A handle added while the bag ends (by a release that subscribes again) ends too.
    void EndAll();
    size_t Size() const { return held_ ? held_->size() : 0; }
    bool Empty() const { return Size() == 0; }

private:
    // Every component and object has a bag and most never hold a handle: the list is made on the
    // first one, so an empty bag is one pointer.
    std::unique_ptr<std::vector<Subscription>> held_;
};

}  // namespace Quillon::Platform
