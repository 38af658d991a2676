// The home screen's room list: three rows (new, popular, all rooms) filled with one tile per row a
// room belongs in, from the stored catalogue in file order. It is built at the end of every home
// initialisation and again after a room is released.
#pragma once

#include "common/tool/singleton_component.h"
#include "home/ui/key_dialogs/room_list_rebuild.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Home::Scripts {

namespace Object {
struct RoomStatus;
}

class CreateRoomCatalog : public Common::Scripts::Tool::SingletonComponent<CreateRoomCatalog>, public RoomListRebuild {
public:
    static constexpr const char* kFullTypeName = "Quillon.Home.Scripts.CreateRoomCatalog";

    CreateRoomCatalog() = default;
    CreateRoomCatalog(const CreateRoomCatalog&) = default;

    Platform::AssetRef<Platform::Template> roomItemPrefab;
    Platform::ObjectRef newRoomListTran;
    Platform::ObjectRef popularRoomListTran;
    Platform::ObjectRef allRoomListTran;

    // Every tile destroyed and the rows filled again from the stored catalogue (no fetch). Throws
    // Object::CatalogueError when there is no readable stored copy (the rows stay empty) or a
    // release date is not a date (the tiles made before it stay).
    void Create() override;

protected:
    void OnCreated() override { SetSingleton(); }

private:
    void AddTile(const Platform::ObjectRef& row, const Object::RoomStatus& room);
};

// Adds CreateRoomCatalog to the component registry.
void RegisterRoomCatalogComponents();

}  // namespace Quillon::Home::Scripts
