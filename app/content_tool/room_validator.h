// Checks a built room folder before it reaches players: every scene and template loads through
// the game's own loader (so the component registry's descriptors are the only field rules), every
// state, item, hint and difference name a field uses is declared in the room's lists, every
// script compiles, every view template has its navigation, and every hint target has its panels.
// The component types must be registered before a room is validated.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Quillon::ContentTool {

struct RoomFault {
    std::string file;    // relative to the content folder ("study/Scenes/Main.json")
    int line = 0;        // 0 when the fault has no line of its own (a load error)
    std::string object;  // object path inside the file, when there is one
    std::string field;   // "Type.field", when there is one
    std::string message; // what is wrong and what would fix it

    std::string ToString() const;  // "file:line: object: field: message"
    std::string ToJson() const;
};

// `room` is "<content>/rooms/<room id>" of a built content folder; `appContent` (may be empty)
// is the built app content whose templates rooms may place.
std::vector<RoomFault> ValidateRoom(const std::filesystem::path& room, const std::filesystem::path& appContent);

// Every room of a built content folder ("<content>/rooms/*", with "<content>/app").
std::vector<RoomFault> ValidateBuiltRooms(const std::filesystem::path& content);

// A room folder as an author names it: its sources ("content/rooms/<id>", built into a temporary
// folder first, with the app content beside it) or its built form. The term checks of the build
// are included for the room's own files.
std::vector<RoomFault> ValidateRoomFolder(const std::filesystem::path& room);

// The faults as a JSON array, for editors.
std::string FaultsToJson(const std::vector<RoomFault>& faults);

}  // namespace Quillon::ContentTool
