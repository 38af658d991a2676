// The observable table: a hash map whose indexer write calls the callbacks registered for that key.
// The room's state integers and the hint release flags live in one, and every object that depends
// on a state learns of its changes through it.
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/escape_room/state/key_errors.h"
#include "platform/core/subscription.h"

namespace Quillon::Common::Scripts::EscapeRoom::Tool {

// Every ordinary map operation is inherited unchanged and notifies nobody; only a write through
// the indexer (`table[key] = value`) does.
template <class TKey, class TValue>
class NotifyDictionary : public std::unordered_map<TKey, TValue> {
    using Base = std::unordered_map<TKey, TValue>;

public:
    // One registered callback. Two callbacks are equal when they call the same function: the same
    // free function, the same comparable function object with an equal value, or the same
    // captureless lambda (its type is its code). A capturing lambda holds state that cannot be
    // compared, so only copies of the one Callback made from it are equal to it.
    class Callback {
    public:
        template <class F>
            requires(!std::same_as<std::remove_cvref_t<F>, Callback> && std::invocable<F&, const TValue&>)
        Callback(F&& f)  // NOLINT: implicit, so a function can be passed where a callback is expected
            : fn_(std::forward<F>(f)),
              sameTarget_(&SameTarget<std::decay_t<F>>),
              identity_(NextIdentity()),
              hash_(HashOf<std::decay_t<F>>()) {}

        void operator()(const TValue& value) const { fn_(value); }
        friend bool operator==(const Callback& a, const Callback& b) {
            if (a.identity_ == b.identity_) return true;
            return a.fn_.target_type() == b.fn_.target_type() && a.sameTarget_(a.fn_, b.fn_);
        }
        // Equal callbacks have equal hashes, by which a release finds its registration.
        size_t Hash() const { return hash_; }

    private:
        using Function = std::function<void(const TValue&)>;

        // What copies of one Callback share: the function is held by value (a watcher's lambda
        // fits inside std::function), so the copies are told apart from other callbacks by it.
        static uint64_t NextIdentity() {
            static std::atomic<uint64_t> next{0};
            return next.fetch_add(1, std::memory_order_relaxed) + 1;
        }
        // Called only for two functions holding a target of type F.
        template <class F>
        static bool SameTarget(const Function& a, const Function& b) {
            if constexpr (std::equality_comparable<F>)
                return *a.template target<F>() == *b.template target<F>();
            else
                return std::is_empty_v<F>;
        }
        template <class F>
        size_t HashOf() const {
            const size_t type = fn_.target_type().hash_code();
            if constexpr (requires(const F& f) { std::hash<F>{}(f); })
                return type ^ std::hash<F>{}(*fn_.template target<F>());
            else if constexpr (std::is_empty_v<F> || std::equality_comparable<F>)
                return type;  // equal values share the hash; operator== tells them apart
            else
                return std::hash<uint64_t>{}(identity_);
        }

        Function fn_;
        bool (*sameTarget_)(const Function&, const Function&);
        uint64_t identity_;
        size_t hash_;
    };

    // The handle of one registration: a subscription that releases it when disposed or
    // destroyed, at most once. Disposing it after the table is gone does nothing.
    class [[nodiscard]] NotifyDisposer : public Platform::Subscription {
    public:
        explicit NotifyDisposer(std::function<void()> releaseAction) : Platform::Subscription(std::move(releaseAction)) {}
    };

    // What the non-const indexer returns: reading it reads the stored value (a missing key is a
    // KeyNotFoundError), assigning to it writes and notifies. Use it at once, as `t[k] = v` or
    // `int v = t[k]`.
    class Entry {
    public:
        operator TValue() const { return std::as_const(table_)[key_]; }
        Entry& operator=(TValue value) {
            table_.Write(key_, std::move(value));
            return *this;
        }
        Entry& operator=(const Entry& other) { return *this = static_cast<TValue>(other); }

    private:
        friend class NotifyDictionary;
        Entry(NotifyDictionary& table, TKey key) : table_(table), key_(std::move(key)) {}
        Entry(const Entry&) = default;

        NotifyDictionary& table_;
        TKey key_;
    };

    NotifyDictionary() = default;
    // A copy holds the same values and none of the callbacks: registrations belong to one table.
    NotifyDictionary(const NotifyDictionary& other) : Base(other) {}
    NotifyDictionary& operator=(const NotifyDictionary& other) {
        Base::operator=(other);
        return *this;
    }
    ~NotifyDictionary() = default;

    // Appends `callback` to the key's callbacks; the key need not be in the table yet.
    NotifyDisposer RegistCallback(const TKey& key, Callback callback) {
        std::shared_ptr<CallbackList>& list = m_callbackDictionary[key];
        if (!list) list = std::make_shared<CallbackList>();
        Registration* registration = list->Add(std::move(callback));
        // The handle holds only the registration, so it needs no memory of its own.
        return NotifyDisposer([registration] { Registration::ReleaseFromHandle(registration); });
    }

    // Removes the most recently added registration equal to `callback`. The key's entry stays,
    // possibly with no callbacks; a key without an entry is left without one.
    void ReleaseCallback(const TKey& key, const Callback& callback) {
        const auto entry = m_callbackDictionary.find(key);
        if (entry == m_callbackDictionary.end()) return;
        if (Registration* latest = entry->second->LatestEqual(callback)) entry->second->Release(*latest);
    }

    // Drops every callback of every key; the values stay.
    void ClearAllCallback() { m_callbackDictionary.clear(); }

    const TValue& operator[](const TKey& key) const {
        const auto it = Base::find(key);
        if (it == Base::end()) throw Scripts::Tool::KeyNotFoundError(Scripts::Tool::KeyText(key));
        return it->second;
    }
    Entry operator[](TKey key) { return Entry(*this, std::move(key)); }

    // A plain add that notifies nobody; a key already present is a DuplicateKeyError.
    void Add(const TKey& key, TValue value) {
        if (!Base::try_emplace(key, std::move(value)).second)
            throw Scripts::Tool::DuplicateKeyError(Scripts::Tool::KeyText(key));
    }

private:
    class CallbackList;

    // One registration, owned by its key's list and by its handle, and freed when both are done
    // with it: the handle reaches it directly, so a release needs no search.
    struct Registration {
        Callback callback;
        CallbackList* list;  // null once the list is gone (the table destroyed or cleared)
        uint64_t order;      // later registrations have higher numbers
        bool live = true;
        uint8_t owners = 2;
        uint64_t releasedAt = 0;  // the number of the last write begun when it was released

        static void Unown(Registration* r) noexcept {
            if (--r->owners == 0) delete r;
        }
        static void ReleaseFromHandle(Registration* r) noexcept {
            if (r->list) r->list->Release(*r);
            Unown(r);
        }
    };

    // A key's registrations in registration order. A release marks its registration released.
    // Views end their objects in the order they built them, so releases mostly come oldest
    // first: the oldest is dropped at once, without reading any other registration; released
    // ones elsewhere are dropped together once they outnumber the live ones. Nothing is dropped
    // while a write is calling the list.
    // A write calls the registrations that were live when it began: one made during the write
    // waits for the next write, and one released during it is still called by it.
    class CallbackList {
    public:
        CallbackList() = default;
        CallbackList(const CallbackList&) = delete;
        CallbackList& operator=(const CallbackList&) = delete;
        ~CallbackList() {
            for (size_t i = head; i < registrations.size(); ++i) {
                registrations[i]->list = nullptr;
                Registration::Unown(registrations[i]);
            }
        }

        Registration* Add(Callback callback) {
            auto r = std::make_unique<Registration>(std::move(callback), this, ++added);
            registrations.push_back(r.get());
            if (byHash) {
                try {
                    byHash->emplace(r->callback.Hash(), r.get());
                } catch (...) {
                    registrations.pop_back();
                    throw;
                }
            }
            ++live;
            return r.release();
        }

        void Release(Registration& r) noexcept {
            if (!r.live) return;
            r.live = false;
            r.releasedAt = writes;
            --live;
            if (byHash) {
                auto [first, last] = byHash->equal_range(r.callback.Hash());
                for (auto it = first; it != last; ++it)
                    if (it->second == &r) {
                        byHash->erase(it);
                        break;
                    }
            }
            if (running == 0 && head < registrations.size() && registrations[head] == &r)
                DropOldest();
            else
                CompactIfSparse();
        }

        // The live registration added last whose callback equals `callback`. Releasing by callback
        // is rare (objects release through their handles), so the index by hash it needs is made
        // on its first use and kept from then on.
        Registration* LatestEqual(const Callback& callback) {
            if (!byHash) {
                auto index = std::make_unique<std::unordered_multimap<size_t, Registration*>>();
                for (size_t i = head; i < registrations.size(); ++i)
                    if (registrations[i]->live) index->emplace(registrations[i]->callback.Hash(), registrations[i]);
                byHash = std::move(index);
            }
            Registration* latest = nullptr;
            auto [first, last] = byHash->equal_range(callback.Hash());
            for (auto it = first; it != last; ++it)
                if (it->second->callback == callback && (!latest || it->second->order > latest->order)) latest = it->second;
            return latest;
        }

        void Call(const TValue& value) {
            const uint64_t write = ++writes;
            ++running;
            struct End {
                CallbackList& list;
                ~End() {
                    if (--list.running > 0) return;
                    // Releases made during the write waited for it; the oldest go first.
                    while (list.head < list.registrations.size() && !list.registrations[list.head]->live) list.DropOldest();
                    list.CompactIfSparse();
                }
            } end{*this};
            // By index, and only as far as the list reached when the write began: a callback
            // may register (which may grow the vector) or release during the loop.
            const size_t count = registrations.size();
            for (size_t i = head; i < count; ++i) {
                const Registration& r = *registrations[i];
                if (r.live || r.releasedAt >= write) r.callback(value);
            }
        }

        size_t LiveCount() const { return live; }

    private:
        // The oldest registration, released: its slot is left behind, and the slots left behind
        // are erased together once they are half the list.
        void DropOldest() noexcept {
            Registration* r = registrations[head++];
            r->list = nullptr;
            Registration::Unown(r);
            if (head * 2 >= registrations.size()) {
                registrations.erase(registrations.begin(), registrations.begin() + static_cast<std::ptrdiff_t>(head));
                head = 0;
            }
        }

        // In place and without allocating, so it may run as a write unwinds.
        void CompactIfSparse() noexcept {
            if (running > 0 || registrations.size() - head - live <= live) return;
            size_t kept = 0;
            for (size_t i = head; i < registrations.size(); ++i) {
                Registration* r = registrations[i];
                if (r->live) {
                    registrations[kept++] = r;
                } else {
                    r->list = nullptr;
                    Registration::Unown(r);
                }
            }
            registrations.resize(kept);
            head = 0;
        }

        std::vector<Registration*> registrations;
        size_t head = 0;  // the slots before it are left from dropped registrations
        std::unique_ptr<std::unordered_multimap<size_t, Registration*>> byHash;  // the live ones by callback hash
        size_t live = 0;
        uint64_t added = 0;   // registrations made
        uint64_t writes = 0;  // writes begun
        int running = 0;      // writes calling the list now
    };
    using CallbackMap = std::unordered_map<TKey, std::shared_ptr<CallbackList>>;

    // Stores, then calls the key's callbacks in registration order. The value is stored before the
    // first callback runs, so a failing callback leaves it stored and skips the ones after it; a
    // nested write from a callback finishes, with its own notifications, before the next callback.
    void Write(const TKey& key, TValue value) {
        Base::insert_or_assign(key, value);
        const auto entry = m_callbackDictionary.find(key);
        if (entry == m_callbackDictionary.end() || entry->second->LiveCount() == 0) return;
        // Held for the write: a callback may clear the callbacks or destroy the table.
        const std::shared_ptr<CallbackList> list = entry->second;
        list->Call(value);
    }

    CallbackMap m_callbackDictionary;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::Tool
