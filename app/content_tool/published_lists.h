// The lists whose length decides whether a player's saved progress still fits a room: when a
// room's state, item or hint list changes its length, the room state store starts every player
// of that room over. Publishing such a change must be a decision, so `pack` compares each room
// with the room as the server folder last published it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Quillon::ContentTool {

struct RoomLists {
    size_t states = 0;  // StateManager.stateNameList
    size_t items = 0;   // StateManager.itemNameList
    size_t hints = 0;   // HintReleaseManager.hintNameList
};

// The lists of a room's main scene file; nothing when it has no StateManager.
std::optional<RoomLists> ListsOfMainScene(const std::string& sceneJson);

// One line per room of the built content folder whose lists differ in length from the room of
// the same id in the server folder's manifest ("study: stateNameList has 12 names where the
// published room has 11"). Rooms never published, or a folder without a manifest, have none.
// Throws std::runtime_error when the published room cannot be read.
std::vector<std::string> ProgressResettingChanges(const std::filesystem::path& content, const std::filesystem::path& server);

}  // namespace Quillon::ContentTool
