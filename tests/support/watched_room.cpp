/*
 * Copies one room's sources and built output into a separate folder and back-dates each copy, so
 * that the files' ages look like those of a finished build.
 */
#include "tests/support/watched_room.h"

#include <chrono>

#include "tests/support/test_world.h"

namespace Quillon::Testing {

namespace fs = std::filesystem;

namespace {

void CopyWithTime(const fs::path& from, const fs::path& to, fs::file_time_type time) {
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive);
    // Set once everything is copied, since writing the files gives them times of their own;
    // folders keep theirs.
    for (const auto& entry : fs::recursive_directory_iterator(to))
        if (entry.is_regular_file()) fs::last_write_time(entry.path(), time);
}

}  // namespace

WatchedRoomCopy CopyRoomForWatching(const fs::path& dir, const fs::path& builtContent, const std::string& room) {
    const WatchedRoomCopy copy{dir / "src" / room, dir / "staging/rooms" / room, dir / "built/rooms" / room};
    // One reading serves all the copies, so the gaps stay exactly 100 seconds however long copying
    // takes.
    const auto now = fs::file_time_type::clock::now();
    using std::chrono::seconds;
    CopyWithTime(SourceDir() / "content/rooms" / room, copy.sources, now - seconds(300));
    CopyWithTime(builtContent / "rooms" / room, copy.staging, now - seconds(200));
    CopyWithTime(builtContent / "app", dir / "built/app", now - seconds(100));
    CopyWithTime(builtContent / "rooms" / room, copy.played, now - seconds(100));
    return copy;
}

}  // namespace Quillon::Testing
