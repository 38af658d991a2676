#include "home/player_data/contents_release_manager.h"

#include "common/player_data/save_keys.h"

namespace Quillon::Home::Scripts::PlayerData {

using Common::Scripts::Save::SaveKeys;

namespace {

// The map belongs to the run of the store it was loaded from: a restart opens a new store, and
// the next use loads the map again rather than carrying one over from another data folder.
struct LoadedMap {
    uint64_t storeSerial = 0;
    std::optional<Platform::SaveBoolMap> map;
};

LoadedMap& Loaded() {
    static LoadedMap loaded;
    return loaded;
}

std::optional<Platform::SaveBoolMap>& MapOfRun() {
    LoadedMap& loaded = Loaded();
    const uint64_t serial = Platform::SaveStore::Current().Serial();
    if (loaded.storeSerial != serial) {
        loaded.storeSerial = serial;
        loaded.map.reset();
    }
    return loaded.map;
}

Platform::SaveBoolMap& LoadedOnce() {
    if (!MapOfRun()) ContentsReleaseManager::Load();
    return *Loaded().map;
}

}  // namespace

const std::optional<Platform::SaveBoolMap>& ContentsReleaseManager::ContentsReleaseStatus() {
    if (!Platform::SaveStore::HasCurrent()) return Loaded().map;
    return MapOfRun();
}

void ContentsReleaseManager::Load() {
    MapOfRun() = Platform::SaveStore::Current().Load<Platform::SaveBoolMap>(SaveKeys::CONTENTS_RELEASE_STATUS, {});
}

void ContentsReleaseManager::Save() {
    Platform::SaveStore::Current().Save(SaveKeys::CONTENTS_RELEASE_STATUS, MapOfRun().value_or(Platform::SaveBoolMap{}));
}

void ContentsReleaseManager::Release(const std::string& key) {
    LoadedOnce()[key] = true;
    Save();
}

void ContentsReleaseManager::Add(const std::string& key, bool value) {
    if (!LoadedOnce().emplace(key, value).second) throw std::invalid_argument("the release map already has an entry for '" + key + "'");
    Save();
}

bool ContentsReleaseManager::IsReleased(const std::string& key) {
    const Platform::SaveBoolMap& map = LoadedOnce();
    if (auto it = map.find(key); it != map.end()) return it->second;
    Add(key, false);
    return false;
}

}  // namespace Quillon::Home::Scripts::PlayerData
