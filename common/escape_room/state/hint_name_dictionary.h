// The hint-name table family: per hint name, the templates of its hint panel and answer panel.
#pragma once

#include <string>

#include "common/escape_room/state/authored_table.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::Tool::CustomDictionary {

template <class TKey, class TValue, class TPair>
class SerializableHintNameDictionary : public Scripts::Tool::AuthoredTable<TKey, TValue, TPair> {
protected:
    SerializableHintNameDictionary() = default;
};

template <class TKey, class TValue>
class SerializableHintNameKeyValuePair : public Scripts::Tool::AuthoredPair<TKey, TValue> {
public:
    using Scripts::Tool::AuthoredPair<TKey, TValue>::AuthoredPair;
};

namespace HintNamePrefabs {

// A value record: a lookup hands out a copy.
struct HintAnswerPrefabs {
    Platform::AssetRef<Platform::Template> hintPrefab;    // shown when the hint of this name is opened
    Platform::AssetRef<Platform::Template> answerPrefab;  // shown when its answer is opened
};

class HintNamePrefabsKeyValuePair : public SerializableHintNameKeyValuePair<std::string, HintAnswerPrefabs> {
public:
    using SerializableHintNameKeyValuePair::SerializableHintNameKeyValuePair;
    HintNamePrefabsKeyValuePair() = default;
};

class HintNamePrefabsDictionary
    : public SerializableHintNameDictionary<std::string, HintAnswerPrefabs, HintNamePrefabsKeyValuePair> {
public:
    HintNamePrefabsDictionary() = default;
};

}  // namespace HintNamePrefabs

}  // namespace Quillon::Common::Scripts::EscapeRoom::Tool::CustomDictionary
