/*
 * Turns the stored catalogue into tiles on the home screen. Create empties the rows, reads the
 * catalogue, then walks it once and picks the rows for a room from the test mode, its
 * ReleaseStatus, its release date and its flags; AddTile makes one tile per row picked. Both reach
 * a row through Row, so an unset reference ends in an exception that names the component's path.
 */
#include "home/room_catalog/create_room_catalog.h"

#include <sstream>
#include <stdexcept>

#include "common/constants/test_manager.h"
#include "home/object/room_list_file_operator.h"
#include "home/ui/room_item/room_item.h"
#include "platform/content/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Quillon::Home::Scripts {

namespace {

std::string Describe(const Object::RoomStatus& r) {
    std::ostringstream out;
    out << "Id: " << r.Id << "\nVersion: " << r.Version << "\nSortId: " << r.SortId << "\nName_JP: " << r.Name_JP
        << "\nIconName: " << r.IconName << "\nValue: " << r.Value << "\nSaleValue: " << r.SaleValue << "\nIsNew: " << std::boolalpha
        << r.IsNew << "\nIsPopular: " << r.IsPopular << "\nDifficulty: " << r.Difficulty << "\nReleaseStatus: " << r.ReleaseStatus
        << "\nReleaseDate: " << r.ReleaseDate;
    return out.str();
}

Platform::GameObject& Row(const Platform::ObjectRef& row, const char* field, const Platform::GameObject& owner) {
    if (Platform::GameObject* o = row.Get()) return *o;
    throw std::logic_error("CreateRoomCatalog " + owner.Path() + " has no " + field);
}

}  // namespace

void CreateRoomCatalog::Create() {
    Platform::Log::Info("部屋一覧を生成");
    for (const auto* row : {&newRoomListTran, &popularRoomListTran, &allRoomListTran}) {
        Platform::GameObject& parent = Row(*row, "row", gameObject());
        for (size_t i = 0; i < parent.ChildCount(); ++i) world().Destroy(parent.Child(i));
    }
    const Object::GameInfo catalogue = RoomListFileOperator::LoadJson();
    const bool testMode = TestManager::TestModeOfRun();
    for (const Object::RoomStatus& room : catalogue.RoomStatuses) {
        Platform::Log::Info(Describe(room));
        // A room with status "T" is left out unless the run is in test mode. The check stands
        // before UntilReleaseDays, which throws on a bad date, so such a room cannot stop the list
        // in a normal run.
        if (!testMode && room.ReleaseStatus == "T") continue;
        // The release day itself counts as released, since 0 days are left. A released room with
        // both IsNew and IsPopular set gets three tiles, one with neither flag gets one.
        if (room.UntilReleaseDays() <= 0) {
            if (room.IsNew) AddTile(newRoomListTran, room);
            if (room.IsPopular) AddTile(popularRoomListTran, room);
            AddTile(allRoomListTran, room);
        } else {
            AddTile(newRoomListTran, room);  // coming soon: only in the new row
        }
    }
}

void CreateRoomCatalog::AddTile(const Platform::ObjectRef& row, const Object::RoomStatus& room) {
    Platform::GameObject& tile = world().Instantiate(roomItemPrefab.address, &Row(row, "row", gameObject()));
    auto* item = tile.GetComponent<UI::RoomItem::RoomItem>();
    if (!item) throw std::logic_error(roomItemPrefab.address + " has no RoomItem on its root");
    // The room lives in the catalogue local to Create and is gone once Create returns, so a tile
    // must not hold on to this reference.
    item->SetInit(room);
}

void RegisterRoomCatalogComponents() {
    Platform::ComponentBuilder<CreateRoomCatalog>("CreateRoomCatalog", CreateRoomCatalog::kFullTypeName)
        .Field("roomItemPrefab", &CreateRoomCatalog::roomItemPrefab)
        .Field("newRoomListTran", &CreateRoomCatalog::newRoomListTran)
        .Field("popularRoomListTran", &CreateRoomCatalog::popularRoomListTran)
        .Field("allRoomListTran", &CreateRoomCatalog::allRoomListTran)
        .Register();
}

}  // namespace Quillon::Home::Scripts
