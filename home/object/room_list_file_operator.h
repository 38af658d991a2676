// Fetching the catalogue from the content server into the data folder, and reading the stored
// copy. The stored copy is the one the home screen falls back to while the server is unreachable,
// so it is only ever replaced whole, and only by a body that reads as a catalogue.
#pragma once

#include <filesystem>

#include "home/object/game_info.h"
#include "platform/core/task.h"

namespace Quillon::Home::Scripts {

class RoomListFileOperator {
public:
    // Fetches "game_info.json" (in test mode "game_info_test.json") from the content server and
    // stores it as "<data folder>/game_info.json", and beside it the key grant file
    // "get_key_num.json" (fetched at the same time, kept the same way). Always completes;
    // failures are logged and leave the stored copies as they were.
    static Platform::Task<void> Download();
    // Reads and parses the stored copy. Throws Object::CatalogueError when there is none or it is
    // not a catalogue.
    static Object::GameInfo LoadJson();
    // "<data folder>/game_info.json"
    static std::filesystem::path StoredCopyPath();
};

}  // namespace Quillon::Home::Scripts
