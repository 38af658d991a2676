// The one design behind every name-keyed authored table: an ordered list of (name, value) pairs
// filled from room content and only read at run time, by name (first match) or in list order.
// The four table families (state, item, hint and difference names) derive from it and differ only
// in the names the authoring tool offers and in their namespace.
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/escape_room/state/key_errors.h"

namespace Quillon::Common::Scripts::Tool {

// How a table copies an authored value when the table itself is copied (a component cloned from
// its prototype): values are copied, and a shared mutable record is copied too, so each copy of
// the component owns its records while lookups within one table still share them.
template <class T>
struct AuthoredValueCopy {
    static T Copy(const T& value) { return value; }
};
template <class T>
    requires(!std::is_const_v<T>)
struct AuthoredValueCopy<std::shared_ptr<T>> {
    static std::shared_ptr<T> Copy(const std::shared_ptr<T>& value) {
        return value ? std::make_shared<T>(*value) : nullptr;
    }
};

template <class TKey, class TValue>
class AuthoredPair {
public:
    using key_type = TKey;
    using value_type = TValue;

    AuthoredPair() = default;
    AuthoredPair(TKey key, TValue value) : m_key(std::move(key)), m_value(std::move(value)) {}

    const TKey& Key() const { return m_key; }
    const TValue& Value() const { return m_value; }

private:
    TKey m_key{};
    TValue m_value{};
};

template <class TKey, class TValue, class TPair>
class AuthoredTable {
public:
    using key_type = TKey;
    using mapped_type = TValue;
    using pair_type = TPair;
    using Map = std::unordered_map<TKey, TValue>;
    using const_iterator = typename std::vector<TPair>::const_iterator;

    // The authored pairs in authoring order; room content fills it when the component is loaded.
    std::vector<TPair> m_list;

    // The value of the first pair with this key. Scans the list (never the cache), so it sees the
    // list as it is now. A key no pair has is a KeyNotFoundError.
    TValue operator[](const TKey& key) const {
        for (const TPair& pair : m_list)
            if (pair.Key() == key) return pair.Value();
        throw KeyNotFoundError(KeyText(key));
    }

    // The pairs as a map, built on the first read and kept: later changes to the list do not
    // reach it. A key listed twice is a DuplicateKeyError on every read.
    const Map& Table() const {
        if (!m_table) m_table = ListToDictionary(m_list);
        return *m_table;
    }

    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }

protected:
    AuthoredTable() = default;
    AuthoredTable(const AuthoredTable& other) : m_list(CopyList(other.m_list)) {}
    AuthoredTable(AuthoredTable&&) noexcept = default;
    AuthoredTable& operator=(const AuthoredTable& other) {
        if (this != &other) {
            m_list = CopyList(other.m_list);
            m_table.reset();
        }
        return *this;
    }
    AuthoredTable& operator=(AuthoredTable&&) noexcept = default;
    ~AuthoredTable() = default;

private:
    static Map ListToDictionary(const std::vector<TPair>& list) {
        Map map;
        for (const TPair& pair : list)
            if (!map.try_emplace(pair.Key(), pair.Value()).second) throw DuplicateKeyError(KeyText(pair.Key()));
        return map;
    }

    static std::vector<TPair> CopyList(const std::vector<TPair>& list) {
        std::vector<TPair> copy;
        copy.reserve(list.size());
        for (const TPair& pair : list) copy.emplace_back(pair.Key(), AuthoredValueCopy<TValue>::Copy(pair.Value()));
        return copy;
    }

    // The lookup cache; not authored, absent until Table is first read.
    mutable std::optional<Map> m_table;
};

}  // namespace Quillon::Common::Scripts::Tool
