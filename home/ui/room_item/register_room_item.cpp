/*
 * Makes the room tile's components known to the component registry, so that authored data can name
 * them and fill their fields. Each chain gives a component a short name and a fully qualified one,
 * binds field names to the members that receive the values, and ends in Register. The names are
 * plain strings, independent of the C++ identifiers, so renaming a member does not rename its
 * field.
 */
#include "common/ui/button_builder.h"
#include "home/ui/room_item/room_item.h"
#include "home/ui/room_item/store_button.h"
#include "home/ui/room_item/viewers.h"
#include "platform/content/field_codec.h"

namespace Quillon::Home::Scripts::UI::RoomItem {

void RegisterRoomItemComponents() {
    using Platform::ComponentBuilder;
    // The trailing dot belongs to the prefix: ns + "RoomItem" gives
    // "Quillon.Home.Scripts.UI.RoomItem.RoomItem".
    const std::string ns = "Quillon.Home.Scripts.UI.RoomItem.";
    // _roomStatus is not bound here, because it is not authored: it arrives at run time through
    // SetInit.
    ComponentBuilder<RoomItem>("RoomItem", ns + "RoomItem")
        .Field("commonErrorPrefab", &RoomItem::commonErrorPrefab)
        .Field("watchAdPopupPrefab", &RoomItem::watchAdPopupPrefab)
        .Field("downloadPopupPrefab", &RoomItem::downloadPopupPrefab)
        .Field("loadingRoomPrefab", &RoomItem::loadingRoomPrefab)
        .Field("loadingPrefab", &RoomItem::loadingPrefab)
        .Field("newShadowColor", &RoomItem::newShadowColor)
        .Field("popularShadowColor", &RoomItem::popularShadowColor)
        .Field("allShadowColor", &RoomItem::allShadowColor)
        .Field("roomNameTextComponent", &RoomItem::roomNameTextComponent)
        .Field("roomIconImage", &RoomItem::roomIconImage)
        .Field("comingSoonLayer", &RoomItem::comingSoonLayer)
        .Field("lockingLayer", &RoomItem::lockingLayer)
        .Field("roomDifficultyViewer", &RoomItem::roomDifficultyViewer)
        .Field("badgeViewer", &RoomItem::badgeViewer)
        .Field("clearStampObj", &RoomItem::clearStampObj)
        .Field("clickClip", &RoomItem::clickClip)
        .Register();
    ComponentBuilder<BadgeViewer>("BadgeViewer", ns + "BadgeViewer")
        .Field("newBadgePrefab", &BadgeViewer::newBadgePrefab)
        .Field("popularBadgePrefab", &BadgeViewer::popularBadgePrefab)
        .Register();
    // The order of starImages matters: SetDifficulty fills from position 0 upwards, so the list
    // has to run from the first star to the last.
    ComponentBuilder<RoomDifficultyViewer>("RoomDifficultyViewer", ns + "RoomDifficultyViewer")
        .Field("starImages", &RoomDifficultyViewer::starImages)
        .Register();
    ComponentBuilder<NeedKeyViewer>("NeedKeyViewer", ns + "NeedKeyViewer")
        .Field("normalValueObj", &NeedKeyViewer::normalValueObj)
        .Field("saleValueObj", &NeedKeyViewer::saleValueObj)
        .Field("normalValueText", &NeedKeyViewer::normalValueText)
        .Field("beforeSaleValueText", &NeedKeyViewer::beforeSaleValueText)
        .Field("saleValueText", &NeedKeyViewer::saleValueText)
        .Register();
    // Authored without press sound or animation: it has no press feedback to give.
    ComponentBuilder<StoreButton>("StoreButton", ns + "StoreButton").Register();
}

}  // namespace Quillon::Home::Scripts::UI::RoomItem
