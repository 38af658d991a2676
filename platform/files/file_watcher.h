// Watching a folder tree for an author's edits. Changes are gathered as they come and reported
// once the tree has been quiet for a moment, so one save in an editor (a temporary file written,
// renamed over the old one, its times touched) or a tool writing many files is one report.
// On Linux the kernel tells (inotify); elsewhere, or where it refuses, the tree's modification
// times and sizes are compared a few times a second.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace Quillon::Platform {

class FileWatcher {
public:
    using Clock = std::chrono::steady_clock;
    // Long enough to take in an editor's save, short enough that nobody waits for it.
    static constexpr std::chrono::milliseconds kDefaultQuiet{60};

    explicit FileWatcher(std::filesystem::path folder, std::chrono::milliseconds quiet) : folder_(std::move(folder)), quiet_(quiet) {}
    virtual ~FileWatcher() = default;
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // The files written, created, removed or renamed since the last report, each once, relative
    // to the folder and sorted; empty while nothing changed or the changes are still coming.
    // Never blocks. Editors' scratch files (hidden names, "~" backups, swap files) are left out.
    std::vector<std::filesystem::path> Poll();
    const std::filesystem::path& Folder() const { return folder_; }

protected:
    // Adds what happened since the last call through Changed.
    virtual void Collect() = 0;
    void Changed(const std::filesystem::path& relative);

private:
    std::filesystem::path folder_;
    std::chrono::milliseconds quiet_;
    std::set<std::filesystem::path> pending_;
    Clock::time_point lastChange_{};
};

enum class FileWatchKind {
    Native,   // the system's notifications where there are any, else polling
    Polling,  // modification times and sizes compared every `pollInterval`
};

// Throws std::filesystem::filesystem_error when the folder cannot be read.
std::unique_ptr<FileWatcher> WatchFolder(const std::filesystem::path& folder, FileWatchKind kind = FileWatchKind::Native,
                                         std::chrono::milliseconds quiet = FileWatcher::kDefaultQuiet,
                                         std::chrono::milliseconds pollInterval = std::chrono::milliseconds(200));

}  // namespace Quillon::Platform
