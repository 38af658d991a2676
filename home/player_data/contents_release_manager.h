// The release store: per room id, whether the player has released (unlocked) the room. The map is
// loaded from the save store at its first use in a run and kept in memory; each change saves the
// whole map at once. IsReleased records every room it is asked about (as false), so the saved map
// holds every room that has had a tile, and true for each released one. No operation sets an
// entry back to false or removes one. Static for the whole run; main thread only.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/save/save_store.h"

namespace Quillon::Home::Scripts::PlayerData {

class ContentsReleaseManager {
public:
    ContentsReleaseManager() = delete;

    // The map in memory: absent until the first use of the run.
    static const std::optional<Platform::SaveBoolMap>& ContentsReleaseStatus();

    // Replaces the map in memory by the saved one (an empty map when none is saved).
    static void Load();
    static void Save();
    // Marks the room released (adding or overwriting) and saves.
    static void Release(const std::string& key);
    // Adds a new entry and saves. Throws std::invalid_argument, changing nothing, when the key is
    // already there.
    static void Add(const std::string& key, bool value);
    // The room's entry; a room never asked about is recorded as not released first.
    static bool IsReleased(const std::string& key);
};

}  // namespace Quillon::Home::Scripts::PlayerData
