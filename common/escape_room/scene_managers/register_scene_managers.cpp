/*
 * Registers the scene managers and the clear record under their short and full type names, binding
 * the authored members of those that have some.
 */
#include "common/escape_room/scene_managers/register_scene_managers.h"

#include "common/escape_room/scene_managers/clear_room.h"
#include "common/escape_room/scene_managers/main_game_manager.h"
#include "common/escape_room/scene_managers/title_manager.h"
#include "platform/content/field_codec.h"

namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers {

void RegisterSceneManagerComponents() {
    // The public playingTimer is not a field here because Init overwrites it with the saved time.
    Platform::ComponentBuilder<MainGameManager>("MainGameManager", MainGameManager::kFullTypeName)
        .Field("_howToCanvasPrefab", &MainGameManager::_howToCanvasPrefab)
        .Field("_bgmAudioClip", &MainGameManager::_bgmAudioClip)
        .Field("_doUseBgm", &MainGameManager::_doUseBgm)
        .Field("_doCheckBgm", &MainGameManager::_doCheckBgm)
        .Field("_checkStateForBgm", &MainGameManager::_checkStateForBgm)
        .Register();
    Platform::ComponentBuilder<TitleManager>("TitleManager", TitleManager::kFullTypeName)
        .Field("_bgmAudioClip", &TitleManager::_bgmAudioClip)
        .Register();
    // ClearManager is declared beside TitleManager in title_manager.h.
    Platform::ComponentBuilder<ClearManager>("ClearManager", ClearManager::kFullTypeName)
        .Field("_bgmAudioClip", &ClearManager::_bgmAudioClip)
        .Register();
    // Has no fields to bind, as its functions are static; its full name carries no namespace
    // prefix because the class is global.
    Platform::ComponentBuilder<ClearRoom>("ClearRoom", ClearRoom::kFullTypeName).Register();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers
