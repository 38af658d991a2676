// Save databases the game cannot use, made for real in a data folder: a damaged file (truncated,
// garbage, a corrupt page), a folder the process may not write, a disk that takes no more bytes
// and a file another process keeps locked. Each fault holds while its guard lives.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

namespace Quillon::Testing {

enum class SaveFault { Truncated, Garbage, CorruptPage, ReadOnlyFolder, DiskFull, Locked };

std::string Name(SaveFault fault);

// Saves progress into the folder's save store and closes it, so the file holds all of it:
// "room1/AllStates" {door: 1, drawer: 2}, "GEM_NUM" 7 and enough filler for several pages.
void WriteSavedProgress(const std::filesystem::path& dataFolder);

// Makes `fault` in a data folder that holds saved progress. The damaged files are changed once
// (the guard holds nothing); the others hold while the guard lives.
std::shared_ptr<void> MakeSaveFault(SaveFault fault, const std::filesystem::path& dataFolder);

// The process that MakeSaveFault(Locked) started, while its guard lives.
pid_t LockHolderPid(const std::shared_ptr<void>& guard);
// The name that process shows the system.
inline constexpr const char* kLockHolderName = "save-holder";

}  // namespace Quillon::Testing
