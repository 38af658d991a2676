// Checks a built room folder before it reaches players: every scene and template loads through
// the game's own loader (so the component registry's descriptors are the only field rules), every
// state, item, hint and difference name a field uses is declared in the room's lists, every
// script compiles, every view template has its navigation, and every hint target has its panels.
// The component types must be registered before a room is validated.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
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

// The files an edit changed in a built room (relative to the room folder). Drawing every text in
// every language is most of a validation's time, and only layouts, terms and fonts move texts: a
// validation with a focus draws nothing after an edit of pictures, sounds or scripts, and of the
// templates only the edited ones (the scenes, which show the templates they place, always).
struct ValidationFocus {
    std::vector<std::filesystem::path> changed;
    // The terms whose text an edit of the term files changed, when that is known: only the
    // scenes and the templates that name one of them are drawn again (all of them when a changed
    // term is named by no file, since code may put it on a label).
    std::optional<std::set<std::string>> changedTerms = std::nullopt;
};

// `room` is "<content>/rooms/<room id>" of a built content folder; `appContent` (may be empty)
// is the built app content whose templates rooms may place. Everything is checked without a focus.
std::vector<RoomFault> ValidateRoom(const std::filesystem::path& room, const std::filesystem::path& appContent,
                                    const std::optional<ValidationFocus>& focus = std::nullopt);

// Every room of a built content folder ("<content>/rooms/*", with "<content>/app").
std::vector<RoomFault> ValidateBuiltRooms(const std::filesystem::path& content);

// A room folder as an author names it: its sources ("content/rooms/<id>", built into a temporary
// folder first, with the app content beside it) or its built form. The term checks of the build
// are included for the room's own files.
std::vector<RoomFault> ValidateRoomFolder(const std::filesystem::path& room);

// The build's term checks of a room's sources (the folder is the room id): terms without all
// their languages, and labels whose term neither the room nor the built app content defines.
std::vector<RoomFault> CheckRoomTerms(const std::filesystem::path& roomSources, const std::filesystem::path& appContent);

// The faults as a JSON array, for editors.
std::string FaultsToJson(const std::vector<RoomFault>& faults);

}  // namespace Quillon::ContentTool
