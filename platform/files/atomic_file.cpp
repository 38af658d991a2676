/*
 * Writes the bytes beside the target and swaps them in by rename, in the fixed order write, flush,
 * close, rename, then a flush of the folder. Until the rename the target is not touched, and a
 * failure before or at it removes the temporary file and throws through Fail.
 */
#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace Quillon::Platform {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& target, const std::string& step, int error) {
    throw FileWriteError("cannot write " + target.string() + " (" + step + "): " + std::strerror(error));
}

}  // namespace

void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    // The temporary file sits in the target's folder because rename cannot cross file systems.
    const std::filesystem::path temp = target.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) Fail(target, "create " + temp.filename().string(), errno);
    auto abandon = [&](const std::string& step) {
        // Saved first, as close and unlink may overwrite errno.
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(target, step, error);
    };
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("write");
        }
        // write may take fewer bytes than asked, so the loop continues from where it stopped.
        written += static_cast<size_t>(n);
    }
    // Flushed before the rename; otherwise the new name could reach the disk ahead of its
    // contents.
    if (::fsync(fd) != 0) abandon("flush");
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail(target, "close", error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail(target, "rename", error);
    }
    // Make the rename itself durable.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // A failure here is not reported, because the target has already been replaced.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace Quillon::Platform
