// Claims the data folder for one running copy of the app. Two copies on one folder would each
// keep the progress in memory and save it over the other's, so the last one closed would win
// silently; the second copy learns at start that the folder is taken and can say so instead.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace Quillon::Platform {

// Another running copy holds the folder.
class DataFolderBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lock file cannot be made because the folder takes no writes (read-only or full storage, no
// permission). No copy can then save over another's progress, so a game may play on without it.
class DataFolderUnwritable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An advisory lock on a file in the folder, held while the object lives. The system drops it
// when the process ends however it ends, so a crashed copy never leaves the folder locked.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "escape.lock";

    // Throws DataFolderBusy when another copy holds the folder, DataFolderUnwritable when the folder
    // takes no writes, std::runtime_error when the lock file cannot be opened otherwise.
    explicit DataFolderLock(const std::filesystem::path& dataFolder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace Quillon::Platform
