/*
 * Holds an exclusive flock on a file in the data folder for the object's lifetime, so a second
 * copy fails at construction; the lock, not the file's existence, marks the folder as taken.
 */
#include "platform/device/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace Quillon::Platform {

DataFolderLock::DataFolderLock(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        // Saved first, since building the message may overwrite errno.
        const int error = errno;
        const std::string what = "the data folder " + dataFolder.string() + " cannot be locked: " + std::strerror(error);
        if (error == EROFS || error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT) throw DataFolderUnwritable(what);
        throw std::runtime_error(what);
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    // Saved before close, which can change errno; closing by hand is needed because a throwing
    // constructor never runs the destructor.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting.
    if (error == EWOULDBLOCK) throw DataFolderBusy("another copy of the game is using the data folder " + dataFolder.string());
    throw std::runtime_error("the data folder " + dataFolder.string() + " cannot be locked: " + std::strerror(error));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace Quillon::Platform
