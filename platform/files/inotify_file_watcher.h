// The file watcher on the kernel's notifications (Linux inotify): every folder of the tree is
// watched, folders created later too, and nothing is read until the watcher is polled.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/files/file_watcher.h"

namespace Quillon::Platform {

// nullptr where the system has no such notifications or refuses them (out of watches, say):
// the caller polls instead.
std::unique_ptr<FileWatcher> WatchWithInotify(const std::filesystem::path& folder, std::chrono::milliseconds quiet);

}  // namespace Quillon::Platform
