// The observable table: a hash map whose indexer write calls the callbacks registered for that key.
// The room's state integers and the hint release flags live in one, and every object that depends
// on a state learns of its changes through it.
#pragma once

#include <concepts>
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
            : fn_(std::make_shared<const Function>(std::forward<F>(f))),
              sameTarget_(&SameTarget<std::decay_t<F>>),
              hash_(HashOf<std::decay_t<F>>()) {}

        void operator()(const TValue& value) const { (*fn_)(value); }
        friend bool operator==(const Callback& a, const Callback& b) {
            if (a.fn_ == b.fn_) return true;
            return a.fn_->target_type() == b.fn_->target_type() && a.sameTarget_(*a.fn_, *b.fn_);
        }
        // Equal callbacks have equal hashes, by which a release finds its registration.
        size_t Hash() const { return hash_; }

    private:
        using Function = std::function<void(const TValue&)>;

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
            const size_t type = fn_->target_type().hash_code();
            if constexpr (requires(const F& f) { std::hash<F>{}(f); })
                return type ^ std::hash<F>{}(*fn_->template target<F>());
            else if constexpr (std::is_empty_v<F> || std::equality_comparable<F>)
                return type;  // equal values share the hash; operator== tells them apart
            else
                return std::hash<const void*>{}(fn_.get());
        }

        std::shared_ptr<const Function> fn_;
        bool (*sameTarget_)(const Function&, const Function&);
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

    NotifyDictionary() : m_callbackDictionary(std::make_shared<CallbackMap>()) {}
    // A copy holds the same values and none of the callbacks: registrations belong to one table.
    NotifyDictionary(const NotifyDictionary& other) : Base(other), m_callbackDictionary(std::make_shared<CallbackMap>()) {}
    NotifyDictionary& operator=(const NotifyDictionary& other) {
        Base::operator=(other);
        return *this;
    }
    ~NotifyDictionary() = default;

    // Appends `callback` to the key's callbacks; the key need not be in the table yet.
    NotifyDisposer RegistCallback(const TKey& key, Callback callback) {
        Writable((*m_callbackDictionary)[key]).Add(callback);
        return NotifyDisposer([weak = std::weak_ptr<CallbackMap>(m_callbackDictionary), key, callback] {
            if (auto callbacks = weak.lock()) Release(*callbacks, key, callback);
        });
    }

    // Removes the most recently added registration equal to `callback`. The key's entry stays,
    // possibly with no callbacks; a key without an entry is left without one.
    void ReleaseCallback(const TKey& key, const Callback& callback) { Release(*m_callbackDictionary, key, callback); }

    // Drops every callback of every key; the values stay.
    void ClearAllCallback() { m_callbackDictionary->clear(); }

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
    // A key's registrations in order. A release only marks its slot released, found by the
    // callback's hash, and the list is compacted once the released slots outnumber the live
    // ones: registering and releasing are constant time however many objects watch the key.
    struct CallbackList {
        struct Slot {
            Callback callback;
            bool live;
        };
        std::vector<Slot> slots;
        std::unordered_multimap<size_t, size_t> byHash;  // the live slots of each callback hash
        size_t live = 0;

        void Add(Callback callback) {
            byHash.emplace(callback.Hash(), slots.size());
            slots.push_back({std::move(callback), true});
            ++live;
        }
        void Remove(const Callback& callback) {
            // The most recently added of the equal ones: the highest slot (nearly always the only one).
            auto [first, last] = byHash.equal_range(callback.Hash());
            auto latest = last;
            for (auto it = first; it != last; ++it)
                if (slots[it->second].callback == callback && (latest == last || it->second > latest->second)) latest = it;
            if (latest == last) return;
            slots[latest->second].live = false;
            byHash.erase(latest);
            --live;
            if (slots.size() - live > live) Compact();
        }
        bool Contains(const Callback& callback) const {
            auto [first, last] = byHash.equal_range(callback.Hash());
            for (auto it = first; it != last; ++it)
                if (slots[it->second].callback == callback) return true;
            return false;
        }
        // The index keeps its entries (only released slots left it); their slot numbers move.
        void Compact() {
            std::vector<Slot> kept;
            kept.reserve(live);
            std::vector<size_t> moved(slots.size());
            for (size_t i = 0; i < slots.size(); ++i)
                if (slots[i].live) {
                    moved[i] = kept.size();
                    kept.push_back(std::move(slots[i]));
                }
            for (auto& entry : byHash) entry.second = moved[entry.second];
            slots = std::move(kept);
        }
    };
    // A running write holds its own reference to the list it read; a registration or release
    // during that write changes a copy, so the write keeps calling the list it read. Without a
    // write running, lists change in place.
    using CallbackMap = std::unordered_map<TKey, std::shared_ptr<CallbackList>>;

    static CallbackList& Writable(std::shared_ptr<CallbackList>& list) {
        if (!list)
            list = std::make_shared<CallbackList>();
        else if (list.use_count() > 1)
            list = std::make_shared<CallbackList>(*list);
        return *list;
    }

    static void Release(CallbackMap& callbacks, const TKey& key, const Callback& callback) {
        const auto entry = callbacks.find(key);
        if (entry == callbacks.end() || !entry->second || !entry->second->Contains(callback)) return;
        Writable(entry->second).Remove(callback);
    }

    // Stores, then calls the key's callbacks in registration order. The value is stored before the
    // first callback runs, so a failing callback leaves it stored and skips the ones after it; a
    // nested write from a callback finishes, with its own notifications, before the next callback.
    void Write(const TKey& key, TValue value) {
        Base::insert_or_assign(key, value);
        const auto entry = m_callbackDictionary->find(key);
        if (entry == m_callbackDictionary->end() || !entry->second || entry->second->live == 0) return;
        const std::shared_ptr<const CallbackList> snapshot = entry->second;
        for (const auto& slot : snapshot->slots)
            if (slot.live) slot.callback(value);
    }

    // Shared with the handles (weakly) so a late Dispose cannot reach a destroyed table.
    std::shared_ptr<CallbackMap> m_callbackDictionary;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::Tool
