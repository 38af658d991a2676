// Rebuilding a room that is being played (`escape play --watch`): the room's sources are built
// into a staging folder, checked there by the validator, and only content that passes reaches
// the folder the game reads, so a broken edit leaves the last good content playing. Both builds
// are incremental: only what is older than its source is made again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/content_tool/room_validator.h"

namespace Quillon::ContentTool {

struct WatchedRoom {
    std::filesystem::path sources;     // "content/rooms/<id>"
    std::filesystem::path staging;     // "<folder>/rooms/<id>": built from the sources, checked there
    std::filesystem::path played;      // "<content>/rooms/<id>" of the built content the game reads
    std::filesystem::path appContent;  // the built app content (its fonts, shared templates, terms)
};

struct RoomRebuild {
    std::vector<RoomFault> faults;               // empty: the played folder holds the sources' content
    std::vector<std::filesystem::path> changed;  // files of the played room written or removed
};

// `edited` are the source files changed (relative to the sources), which limit what the
// validator draws; empty: everything is checked. Never throws: a failed build is a fault.
RoomRebuild RebuildRoom(const WatchedRoom& room, const std::vector<std::filesystem::path>& edited);

// {"faults": ["file:line: object: field: message", ...], "changed": ["Sprites/Views/north.png", ...]}:
// the report `escape-content rebuild` writes for the game.
std::string RebuildToJson(const RoomRebuild& rebuild);

}  // namespace Quillon::ContentTool
