/*
 * Turns a room's catalogue record into the visible parts of its tile, the badge and the stars.
 * Both methods write straight to the scene and keep no state of their own.
 */
#include "home/ui/room_item/viewers.h"

#include <stdexcept>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace Quillon::Home::Scripts::UI::RoomItem {

// Every call adds a new badge object and removes none, so call it once per tile.
void BadgeViewer::SetBadge(const Object::RoomStatus& status) {
    const Platform::AssetRef<Platform::Template>* badge = status.IsNew ? &newBadgePrefab : status.IsPopular ? &popularBadgePrefab : nullptr;
    if (badge) world().Instantiate(badge->address, &gameObject());
}

// A Difficulty of 2.5 fills the stars with 1, 1 and 0.5. With exactly 2 the loop ends at remaining
// 0 and the third star is not touched.
void RoomDifficultyViewer::SetDifficulty(const Object::RoomStatus& status) {
    float remaining = status.Difficulty;
    for (size_t star = 0; remaining != 0; ++star) {
        if (star >= starImages.size())
            throw std::out_of_range(gameObject().Path() + ": Difficulty " + std::to_string(status.Difficulty) + " of the room '" + status.Id +
                                    "' needs more than its " + std::to_string(starImages.size()) + " stars");
        Platform::Image* image = starImages[star].Get();
        if (!image) throw std::logic_error(gameObject().Path() + ": star " + std::to_string(star + 1) + " of starImages has no image");
        if (remaining >= 1) {
            image->SetFillAmount(1);
            remaining -= 1;
        } else {
            image->SetFillAmount(remaining);
            break;
        }
    }
}

}  // namespace Quillon::Home::Scripts::UI::RoomItem
