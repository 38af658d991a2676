// The display parts of a room tile: the badge slot (new wins over popular), the difficulty stars
// (whole stars full, a fraction part-fills the last one) and the key price set, which carries its
// fields for a price display the game does not produce.
#pragma once

#include <vector>

#include "home/object/game_info.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Home::Scripts::UI::RoomItem {

class BadgeViewer : public Platform::Component {
public:
    Platform::AssetRef<Platform::Template> newBadgePrefab;
    Platform::AssetRef<Platform::Template> popularBadgePrefab;

    // At most one badge, under the viewer's own object: new if the room is new, else popular if
    // it is popular, else none.
    void SetBadge(const Object::RoomStatus& status);
};

class RoomDifficultyViewer : public Platform::Component {
public:
    std::vector<Platform::ComponentRef<Platform::Image>> starImages;

    // Fills one star per whole unit of Difficulty and the fraction into the next; stars after the
    // last one touched keep their authored fill. A Difficulty beyond the stars there are throws
    // std::out_of_range once the existing stars are full.
    void SetDifficulty(const Object::RoomStatus& status);
};

class NeedKeyViewer : public Platform::Component {
public:
    Platform::ObjectRef normalValueObj;
    Platform::ObjectRef saleValueObj;
    Platform::ComponentRef<Platform::TextLabel> normalValueText;
    Platform::ComponentRef<Platform::TextLabel> beforeSaleValueText;
    Platform::ComponentRef<Platform::TextLabel> saleValueText;

    // No room is charged keys, so there is no price to show: nothing happens here and nothing
    // calls it.
    void SetNeedKey(const Object::RoomStatus&) {}
};

}  // namespace Quillon::Home::Scripts::UI::RoomItem
