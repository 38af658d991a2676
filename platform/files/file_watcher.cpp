/*
 * Gathers changes in a folder tree and releases them as one batch once the tree has been quiet.
 * Poll drives everything: it calls the watcher's Collect, which passes each path to Changed, and
 * then decides whether the pending set may go out. WatchFolder picks the source, inotify or the
 * polling watcher here, which compares two scans. Nothing runs between calls, so the polling
 * watcher sees changes only as often as Poll is called.
 */
#include "platform/files/file_watcher.h"

#include <map>
#include <utility>

#include "platform/files/inotify_file_watcher.h"

namespace Quillon::Platform {

namespace fs = std::filesystem;

namespace {

// Editors write these beside the file being saved; none is content.
bool IsScratchFile(const fs::path& relative) {
    // Only the last part of the path is judged, so a file with an ordinary name inside a hidden
    // folder still counts.
    const std::string name = relative.filename().string();
    if (name.empty() || name.front() == '.' || name.back() == '~') return true;
    const std::string ext = relative.extension().string();
    return ext == ".swp" || ext == ".swx" || ext == ".tmp" || name == "4913";
}

// Compares the tree's modification times and sizes with the last look's.
class PollingFileWatcher final : public FileWatcher {
public:
    // The first scan is the baseline, so files already present are not reported. It needs
    // Folder(), which the base class has set by then.
    PollingFileWatcher(fs::path folder, std::chrono::milliseconds quiet, std::chrono::milliseconds interval)
        : FileWatcher(std::move(folder), quiet), interval_(interval), files_(Scan()) {
        lastLook_ = Clock::now();
    }

private:
    struct Stamp {
        fs::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };

    std::map<fs::path, Stamp> Scan() const {
        std::map<fs::path, Stamp> files;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(Folder(), fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc)) continue;
            const Stamp stamp{it->last_write_time(fileEc), it->file_size(fileEc)};
            // Keys are relative to the folder, the form in which Changed expects them.
            if (!fileEc) files.emplace(fs::relative(it->path(), Folder()), stamp);
        }
        return files;
    }

    void Collect() override {
        const Clock::time_point now = Clock::now();
        // Poll may be called far more often than the tree should be walked; calls within the
        // interval return without a scan.
        if (now - lastLook_ < interval_) return;
        lastLook_ = now;
        std::map<fs::path, Stamp> files = Scan();
        // This pass finds new and altered files, the next one removed files. A rename shows up as
        // one of each.
        for (const auto& [path, stamp] : files)
            if (auto old = files_.find(path); old == files_.end() || !(old->second == stamp)) Changed(path);
        for (const auto& [path, stamp] : files_)
            if (!files.contains(path)) Changed(path);
        // Replaced last, as both passes compare against the previous scan.
        files_ = std::move(files);
    }

    std::chrono::milliseconds interval_;
    std::map<fs::path, Stamp> files_;
    Clock::time_point lastLook_;
};

}  // namespace

std::vector<fs::path> FileWatcher::Poll() {
    Collect();
    // Each change restarts the wait. With a quiet time of 60 ms, changes noted at 0 and 50 ms are
    // both held until 110 ms.
    if (pending_.empty() || Clock::now() - lastChange_ < quiet_) return {};
    std::vector<fs::path> changed(pending_.begin(), pending_.end());
    pending_.clear();
    return changed;
}

void FileWatcher::Changed(const fs::path& relative) {
    // Every change, scratch files included, shows the editor is still at work.
    lastChange_ = Clock::now();
    // The set drops repeats and keeps the paths sorted; normalising makes "a/./b" and "a/b" one
    // entry.
    if (!IsScratchFile(relative)) pending_.insert(relative.lexically_normal());
}

std::unique_ptr<FileWatcher> WatchFolder(const fs::path& folder, FileWatchKind kind, std::chrono::milliseconds quiet,
                                         std::chrono::milliseconds pollInterval) {
    if (!fs::is_directory(folder))
        throw fs::filesystem_error("not a folder to watch", folder, std::make_error_code(std::errc::not_a_directory));
    // A null result means inotify is not available for this folder, and polling takes over.
    if (kind == FileWatchKind::Native)
        if (std::unique_ptr<FileWatcher> native = WatchWithInotify(folder, quiet)) return native;
    return std::make_unique<PollingFileWatcher>(folder, quiet, pollInterval);
}

}  // namespace Quillon::Platform
