// The difference-name table family: per difference of the bonus game, whether it has been found
// and the marks shown when it is.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/escape_room/state/authored_table.h"
#include "platform/core/object_ref.h"

namespace Quillon::Common::Scripts::EscapeRoom::Tool::CustomDictionary {

template <class TKey, class TValue, class TPair>
class SerializableDiffNameDictionary : public Scripts::Tool::AuthoredTable<TKey, TValue, TPair> {
protected:
    SerializableDiffNameDictionary() = default;
};

template <class TKey, class TValue>
class SerializableDiffNameKeyValuePair : public Scripts::Tool::AuthoredPair<TKey, TValue> {
public:
    using Scripts::Tool::AuthoredPair<TKey, TValue>::AuthoredPair;
};

namespace DiffNameFindSet {

// A shared record: the table holds it by pointer, so marking a difference found through any
// lookup (by name, through Table, or in list order) changes the one authored entry.
struct FindSet {
    bool IsFind = false;                              // found in this play of the bonus game
    std::vector<Platform::ObjectRef> DisplayCheckMark;  // the marks shown once it is found
};

class DiffNameFindSetKeyValuePair : public SerializableDiffNameKeyValuePair<std::string, std::shared_ptr<FindSet>> {
public:
    using SerializableDiffNameKeyValuePair::SerializableDiffNameKeyValuePair;
    DiffNameFindSetKeyValuePair() = default;
};

class DiffNameFindeSetDictionary
    : public SerializableDiffNameDictionary<std::string, std::shared_ptr<FindSet>, DiffNameFindSetKeyValuePair> {
public:
    DiffNameFindeSetDictionary() = default;
};

}  // namespace DiffNameFindSet

}  // namespace Quillon::Common::Scripts::EscapeRoom::Tool::CustomDictionary
