// The state-name table family: authored (state name, value) pairs, such as the initial values of
// a room's states, the extra states one tap sets and the answer of a combination puzzle.
#pragma once

#include <string>

#include "common/escape_room/state/authored_table.h"

namespace Quillon::Common::Scripts::Tool {

template <class TKey, class TValue, class TPair>
class SerializableStateNameDictionary : public AuthoredTable<TKey, TValue, TPair> {
protected:
    SerializableStateNameDictionary() = default;
};

template <class TKey, class TValue>
class SerializableStateNameKeyValuePair : public AuthoredPair<TKey, TValue> {
public:
    using AuthoredPair<TKey, TValue>::AuthoredPair;
};

class StateNameKeyValuePair : public SerializableStateNameKeyValuePair<std::string, int> {
public:
    using SerializableStateNameKeyValuePair::SerializableStateNameKeyValuePair;
    StateNameKeyValuePair() = default;
};

class StateNameDictionary : public SerializableStateNameDictionary<std::string, int, StateNameKeyValuePair> {
public:
    StateNameDictionary() = default;
};

}  // namespace Quillon::Common::Scripts::Tool
