#include "common/escape_room/scene_managers/clear_room.h"

#include "common/escape_room/scene_managers/main_game_manager.h"
#include "common/escape_room/state/game_manager.h"
#include "common/extension/analytics_handler.h"
#include "platform/core/log.h"
#include "platform/save/save_store.h"

using Quillon::GameManager;
using Quillon::Common::Scripts::EscapeRoom::SceneManagers::MainGameManager;

std::string ClearRoom::ClearKey() { return "Clear/" + GameManager::PlayingRoomId; }

void ClearRoom::SaveClearFlag() { Quillon::Platform::SaveStore::Current().Save(ClearKey(), true); }

void ClearRoom::Clear() {
    if (Quillon::Platform::SaveStore::Current().Load<bool>(ClearKey(), false)) return;
    SaveClearFlag();
    MainGameManager* manager = MainGameManager::Instance();
    if (!manager) {
        // Content that records a clear outside the main scene has no time to report; the stamp
        // is what the room list shows, so it is kept.
        Quillon::Platform::Log::Error("ClearRoom.Clear: no MainGameManager in the scene, the clear time of " +
                                      GameManager::PlayingRoomId + " is not reported");
        return;
    }
    AnalyticsHandler::SendCustomEvent(
        "clearRoomTime", {{"roomId", GameManager::PlayingRoomId}, {"clearTime", static_cast<double>(manager->PlayingTimer())}},
        false);
}
