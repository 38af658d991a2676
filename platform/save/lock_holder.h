// Who holds the lock on a file: what the player is told when another program keeps the save
// database locked, so that they know what to close.
#pragma once

#include <filesystem>
#include <string>

namespace Quillon::Platform {

// "sqlite3 (process 4242)" for the process with a lock on `file` or one of its SQLite companion
// files (-wal, -shm, -journal), a writer before a reader and another process before this one. Where
// the system does not tell (no /proc/locks, no such lock found) the file's name: "save.db".
std::string DescribeLockHolder(const std::filesystem::path& file);

}  // namespace Quillon::Platform
