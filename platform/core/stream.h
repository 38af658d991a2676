// Reactive event streams: a subject publishes synchronously to its subscribers in subscription
// order; it keeps no memory of past values, so a subscriber sees only what comes after it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/subscription.h"

namespace Quillon::Platform {

struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

template <class T>
class Subject {
public:
    using Handler = std::function<void(const T&)>;

    Subject() : state_(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    // The subscription ends when its handle is disposed or destroyed.
    Subscription Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{std::move(handler), true});
        state_->entries.push_back(entry);
        ++state_->live;
        return Subscription([weak = std::weak_ptr<State>(state_), entry = std::weak_ptr<Entry>(entry)] {
            auto s = weak.lock();
            auto e = entry.lock();
            if (!s || !e || !e->live) return;
            e->live = false;
            --s->live;
            s->CompactIfSparse();
        });
    }

    // Calls the subscribers as they stand now; one that is disposed meanwhile is not called, one
    // added meanwhile waits for the next value. Linear in the subscribers: an ended subscription
    // only marks its entry, and the list is compacted outside publishing once most are ended.
    void OnNext(const T& value) {
        const std::shared_ptr<State> state = state_;  // a handler may destroy the subject's owner
        const size_t count = state->entries.size();
        ++state->publishing;
        struct Done {
            State& s;
            ~Done() {
                --s.publishing;
                s.CompactIfSparse();
            }
        } done{*state};
        for (size_t i = 0; i < count; ++i) {
            Entry& e = *state->entries[i];
            if (e.live) e.handler(value);
        }
    }
    size_t SubscriberCount() const { return state_->live; }

private:
    struct Entry {
        Handler handler;
        bool live;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        size_t live = 0;
        int publishing = 0;

        void CompactIfSparse() {
            if (publishing > 0 || entries.size() - live <= live) return;
            std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return !e->live; });
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace Quillon::Platform
