// The item-name table family: authored (item name, value) pairs, such as the detail picture the
// inventory shows for each item.
#pragma once

#include <memory>
#include <string>

#include "common/escape_room/state/authored_table.h"
#include "platform/scene2d/sprite.h"

namespace Quillon::Common::Scripts::EscapeRoom::Tool::CustomDictionary {

// Adds no data or lookup of its own to AuthoredTable; the protected constructor means only a
// derived table can be created.
template <class TKey, class TValue, class TPair>
class SerializableItemNameDictionary : public Scripts::Tool::AuthoredTable<TKey, TValue, TPair> {
protected:
    SerializableItemNameDictionary() = default;
};

// Inherits the (key, value) constructor, which AuthoredTable uses to rebuild each pair when a
// table is copied.
template <class TKey, class TValue>
class SerializableItemNameKeyValuePair : public Scripts::Tool::AuthoredPair<TKey, TValue> {
public:
    using Scripts::Tool::AuthoredPair<TKey, TValue>::AuthoredPair;
};

namespace ItemNameSprite {

class ItemNameSpriteKeyValuePair
    : public SerializableItemNameKeyValuePair<std::string, std::shared_ptr<const Platform::Sprite>> {
public:
    using SerializableItemNameKeyValuePair::SerializableItemNameKeyValuePair;
    // Gives an empty name and a null sprite.
    ItemNameSpriteKeyValuePair() = default;
};

// The sprite type is const, so copying this table copies the pointers and both tables share the
// same sprites.
class ItemNameSpriteDictionary : public SerializableItemNameDictionary<std::string, std::shared_ptr<const Platform::Sprite>,
                                                                        ItemNameSpriteKeyValuePair> {
public:
    ItemNameSpriteDictionary() = default;
};

}  // namespace ItemNameSprite

namespace ItemNameInt {

class ItemNameIntKeyValuePair : public SerializableItemNameKeyValuePair<std::string, int> {
public:
    using SerializableItemNameKeyValuePair::SerializableItemNameKeyValuePair;
    ItemNameIntKeyValuePair() = default;
};

// If one name is listed with 1 and then with 2, operator[] returns 1, while Table() throws
// DuplicateKeyError.
class ItemNameIntDictionary : public SerializableItemNameDictionary<std::string, int, ItemNameIntKeyValuePair> {
public:
    ItemNameIntDictionary() = default;
};

}  // namespace ItemNameInt

}  // namespace Quillon::Common::Scripts::EscapeRoom::Tool::CustomDictionary
