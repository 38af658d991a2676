/*
 * Turns inotify events on a folder tree into calls to Changed, with paths relative to the root.
 * One descriptor carries a watch for each folder, and a map from watch descriptor to folder gives
 * an event its path. WatchTree sets the watches, at the start and again when Handle meets a new
 * folder. Collect drains the descriptor without blocking and passes each event to Handle.
 */
#include "platform/files/inotify_file_watcher.h"

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <utility>
#endif

namespace Quillon::Platform {

namespace fs = std::filesystem;

#ifdef __linux__
namespace {

// Both halves of a move are asked for, so renaming a file within the tree reports the old name and
// the new one.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;

class InotifyFileWatcher final : public FileWatcher {
public:
    InotifyFileWatcher(fs::path folder, std::chrono::milliseconds quiet, int fd) : FileWatcher(std::move(folder), quiet), fd_(fd) {}
    // Closing the descriptor also drops its watches.
    ~InotifyFileWatcher() override { close(fd_); }

    // False when a folder could not be watched.
    bool WatchTree(const fs::path& relative, bool reportFiles) {
        // The watch comes before the listing: a file created in between then shows up in one or
        // the other, where the reverse order could miss it.
        if (!WatchOne(relative)) return false;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(Folder() / relative, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const fs::path inner = fs::relative(it->path(), Folder());
            std::error_code typeEc;
            if (it->is_directory(typeEc)) {
                if (!WatchOne(inner)) return false;
            } else if (reportFiles) {
                // A folder moved or unpacked in: its files arrived before its watch did.
                Changed(inner);
            }
        }
        return true;
    }

private:
    bool WatchOne(const fs::path& relative) {
        const int wd = inotify_add_watch(fd_, (Folder() / relative).c_str(), kEvents | IN_ONLYDIR);
        if (wd < 0) return false;
        // A folder already watched gets the same descriptor again, so this updates its path: after
        // a move from a to b inside the tree, its entry reads b.
        folders_[wd] = relative;
        return true;
    }

    void Collect() override {
        // Aligned for the cast below, and far larger than the biggest single event (a 16-byte
        // header and a name of up to 256 bytes).
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) return;  // EAGAIN: nothing more for now
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // The length counts the padding after the name, so a 16-byte header with a length
                // of 16 moves on by 32, to the next header.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                Handle(*event);
            }
        }
    }

    void Handle(const inotify_event& event) {
        // Tested first, because this event belongs to no folder and the lookup below would drop
        // it.
        if (event.mask & IN_Q_OVERFLOW) {
            // Events were lost: every file may have changed.
            WatchTree({}, true);
            return;
        }
        if (event.mask & IN_IGNORED) {
            folders_.erase(event.wd);
            return;
        }
        const auto folder = folders_.find(event.wd);
        if (folder == folders_.end() || event.len == 0) return;
        const fs::path relative = (folder->second / event.name).lexically_normal();
        if ((event.mask & IN_ISDIR) && (event.mask & (IN_CREATE | IN_MOVED_TO))) {
            WatchTree(relative, true);
            return;
        }
        if (!(event.mask & IN_ISDIR)) Changed(relative);
    }

    int fd_;
    std::map<int, fs::path> folders_;  // watch descriptor -> folder relative to the root
};

}  // namespace

std::unique_ptr<FileWatcher> WatchWithInotify(const fs::path& folder, std::chrono::milliseconds quiet) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return nullptr;
    // The watcher owns the descriptor from here, so the failure below closes it too.
    auto watcher = std::make_unique<InotifyFileWatcher>(folder, quiet, fd);
    if (!watcher->WatchTree({}, false)) return nullptr;
    return watcher;
}
#else
std::unique_ptr<FileWatcher> WatchWithInotify(const fs::path&, std::chrono::milliseconds) { return nullptr; }
#endif

}  // namespace Quillon::Platform
