/*
 * Gives the test panel's buttons their actions on the player's saved data. Each button's OnStart
 * runs the base OnStart and then adds a click listener, which logs what it did. The reset and
 * release buttons write their changes first and rebuild the room list last, so the new tiles are
 * made after the data has changed; the key button only grants and logs.
 */
#include "home/test_canvas/test_canvas_in_home.h"

#include "common/constants/constants.h"
#include "common/constants/test_manager.h"
#include "common/player_data/key_manager.h"
#include "common/ui/button_builder.h"
#include "home/object/room_list_file_operator.h"
#include "home/player_data/contents_release_manager.h"
#include "home/ui/key_dialogs/room_list_rebuild.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/save/save_store.h"

using namespace Quillon;

namespace {

// Finds the list through the RoomListRebuild interface, so the panel does not depend on the class
// that builds the tiles. With no list in the world, nothing is rebuilt.
void RebuildList(Platform::World& world) {
    if (auto* list = world.FindFirstComponent<Home::Scripts::RoomListRebuild>()) list->Create();
}

}  // namespace

void TestCanvasInHome::OnStart() { gameObject().SetActive(TestManager::TestModeOfRun()); }

void TestGrantKeysButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        const int32_t count = Common::Scripts::PlayerData::KeyManager::Get(amount);
        Platform::Log::Info("test panel: " + std::to_string(amount) + " keys granted, " + std::to_string(count) + " now");
    });
}

void TestResetRoomButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        Platform::SaveStore& save = Platform::SaveStore::Current();
        // For roomId "a1" the keys are "Clear/a1" and "Version/a1". The release map is not
        // touched, so a released room stays released.
        save.Save("Clear/" + roomId, false);
        save.Save("Version/" + roomId, Common::Scripts::Constants::NO_DOWNLOADED);
        Platform::Log::Info("test panel: the clear and the download of '" + roomId + "' are forgotten");
        RebuildList(world());
    });
}

void TestReleaseAllRoomsButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        // The loop binds to a member of the returned GameInfo, which keeps that temporary alive
        // until the loop ends. Release date and ReleaseStatus are not looked at, so coming rooms
        // are released too.
        for (const auto& room : Home::Scripts::RoomListFileOperator::LoadJson().RoomStatuses)
            Home::Scripts::PlayerData::ContentsReleaseManager::Release(room.Id);
        Platform::Log::Info("test panel: every room of the catalogue is released");
        RebuildList(world());
    });
}

namespace Quillon::Home::Scripts {

void RegisterTestCanvasComponents() {
    using Common::Scripts::EscapeRoom::UI::Base::ButtonBuilder;
    Platform::ComponentBuilder<TestCanvasInHome>("TestCanvasInHome", "TestCanvasInHome").Register();
    ButtonBuilder<TestGrantKeysButton>("TestGrantKeysButton", "TestGrantKeysButton").Field("amount", &TestGrantKeysButton::amount).Register();
    ButtonBuilder<TestResetRoomButton>("TestResetRoomButton", "TestResetRoomButton").Field("roomId", &TestResetRoomButton::roomId).Register();
    ButtonBuilder<TestReleaseAllRoomsButton>("TestReleaseAllRoomsButton", "TestReleaseAllRoomsButton").Register();
}

}  // namespace Quillon::Home::Scripts
