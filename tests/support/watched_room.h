// A room as an author has it while it is played with hot reload, in a folder of its own: its
// sources, and the build's output of them, staged and played (with the built app content beside),
// so that edits touch nothing of the build's own folders.
#pragma once

#include <filesystem>
#include <string>

namespace Quillon::Testing {

struct WatchedRoomCopy {
    std::filesystem::path sources;  // <dir>/src/<room>
    std::filesystem::path staging;  // <dir>/staging/rooms/<room>
    std::filesystem::path played;   // <dir>/built/rooms/<room>, with <dir>/built/app
};

// The copies' times are set as a build leaves them: the sources oldest, then the staged output,
// then the played one, all in the past, so that only an edit made now is newer than its output.
WatchedRoomCopy CopyRoomForWatching(const std::filesystem::path& dir, const std::filesystem::path& builtContent, const std::string& room);

}  // namespace Quillon::Testing
