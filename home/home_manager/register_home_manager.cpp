/*
 * Binds HomeManager's music clip and its four dialog and overlay templates to the field names used
 * in content; a new authored member needs its own Field line here before Register().
 */
#include "home/home_manager/home_manager.h"
#include "platform/content/field_codec.h"

namespace Quillon::Home::Scripts {

void RegisterHomeManagerComponents() {
    Platform::ComponentBuilder<HomeManager>("HomeManager", HomeManager::kFullTypeName)
        .Field("bgmClip", &HomeManager::bgmClip)
        .Field("needUpdatePrefab", &HomeManager::needUpdatePrefab)
        .Field("loadingPrefab", &HomeManager::loadingPrefab)
        .Field("networkErrorPrefab", &HomeManager::networkErrorPrefab)
        .Field("commonErrorPrefab", &HomeManager::commonErrorPrefab)
        .Register();
}

}  // namespace Quillon::Home::Scripts
