#include "common/escape_room/scene_managers/register_scene_managers.h"

#include "common/escape_room/scene_managers/main_game_manager.h"
#include "platform/content/field_codec.h"

namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers {

void RegisterSceneManagerComponents() {
    Platform::ComponentBuilder<MainGameManager>("MainGameManager", MainGameManager::kFullTypeName)
        .Field("_howToCanvasPrefab", &MainGameManager::_howToCanvasPrefab)
        .Field("_bgmAudioClip", &MainGameManager::_bgmAudioClip)
        .Field("_doUseBgm", &MainGameManager::_doUseBgm)
        .Field("_doCheckBgm", &MainGameManager::_doCheckBgm)
        .Field("_checkStateForBgm", &MainGameManager::_checkStateForBgm)
        .Register();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers
