// Reactive event streams: a subject publishes synchronously to its subscribers in subscription
// order; it keeps no memory of past values, so a subscriber sees only what comes after it.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace Quillon::Platform {

struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

// A disposable registration. Dropping the handle does not end the subscription; Dispose does,
// and so does AddTo once the object or component it was added to is destroyed.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose)
        : state_(std::make_shared<std::function<void()>>(std::move(dispose))) {}

    void Dispose() const {
        if (state_ && *state_) {
            auto f = std::move(*state_);
            *state_ = nullptr;
            f();
        }
    }
    bool IsDisposed() const { return !state_ || !*state_; }
    const Subscription& AddTo(GameObject& owner) const {
        owner.OnDestroyDo([s = *this] { s.Dispose(); });
        return *this;
    }
    const Subscription& AddTo(Component& owner) const {
        owner.OnDestroyDo([s = *this] { s.Dispose(); });
        return *this;
    }

private:
    std::shared_ptr<std::function<void()>> state_;
};

template <class T>
class Subject {
public:
    using Handler = std::function<void(const T&)>;

    Subject() : state_(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    Subscription Subscribe(Handler handler) {
        const uint64_t id = ++state_->nextId;
        state_->entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) std::erase_if(s->entries, [id](const Entry& e) { return e.id == id; });
        });
    }

    // Calls the subscribers as they stand now; one that is disposed meanwhile is not called.
    void OnNext(const T& value) {
        const std::vector<Entry> snapshot = state_->entries;
        for (const Entry& e : snapshot) {
            const bool live = std::any_of(state_->entries.begin(), state_->entries.end(),
                                          [&](const Entry& x) { return x.id == e.id; });
            if (live) (*e.handler)(value);
        }
    }
    size_t SubscriberCount() const { return state_->entries.size(); }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct State {
        uint64_t nextId = 0;
        std::vector<Entry> entries;
    };
    std::shared_ptr<State> state_;
};

}  // namespace Quillon::Platform
