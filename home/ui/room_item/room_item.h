// One room tile of the home list. Before its first frame it dresses itself from its catalogue
// record (title in the current language and following every change, icon from the remote
// content, stars, badge, shadow colour, coming-soon or lock layer, clear stamp); a tap decides
// what the player may do with the room: nothing yet, release it, download or update its content,
// or play it, loading its title scene.
#pragma once

#include <memory>

#include "home/object/game_info.h"
#include "home/ui/room_item/viewers.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"
#include "platform/core/task.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Home::Scripts::UI::RoomItem {

class RoomItem : public Platform::Component {
public:
    Platform::AssetRef<Platform::Template> commonErrorPrefab;
    Platform::AssetRef<Platform::Template> watchAdPopupPrefab;
    Platform::AssetRef<Platform::Template> downloadPopupPrefab;
    Platform::AssetRef<Platform::Template> loadingRoomPrefab;
    Platform::AssetRef<Platform::Template> loadingPrefab;
    Platform::Color newShadowColor;
    Platform::Color popularShadowColor;
    Platform::Color allShadowColor;
    Platform::ComponentRef<Platform::TextLabel> roomNameTextComponent;
    Platform::ComponentRef<Platform::Image> roomIconImage;
    Platform::ObjectRef comingSoonLayer;
    Platform::ObjectRef lockingLayer;
    Platform::ComponentRef<RoomDifficultyViewer> roomDifficultyViewer;
    Platform::ComponentRef<BadgeViewer> badgeViewer;
    Platform::ObjectRef clearStampObj;
    std::shared_ptr<const Platform::AudioClip> clickClip;
    Object::RoomStatus _roomStatus;  // set by the list build, kept for the tile's lifetime

    void SetInit(const Object::RoomStatus& roomStatus) { _roomStatus = roomStatus; }

protected:
    void OnStart() override;

private:
    Platform::Task<void> SetUp();
    Platform::Task<void> OnTap();
    Platform::Task<void> PlayRoom();
    void DisplayTitle();
    Platform::Color GetShadowColor() const;
    void ClearStamp();
    // A tap's task, whose faults are logged with the tile's path.
    Platform::Task<void> Guarded(Platform::Task<void> work, const char* what);
};

// Adds the tile's components to the component registry: "RoomItem", "BadgeViewer",
// "RoomDifficultyViewer", "NeedKeyViewer" and "StoreButton".
void RegisterRoomItemComponents();

}  // namespace Quillon::Home::Scripts::UI::RoomItem
