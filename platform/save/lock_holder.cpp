/*
 * Finds which process holds a lock on a file by matching the kernel's lock table against the
 * file's identity. The device and inode numbers of the file and its companions are gathered first,
 * then the lines of /proc/locks are parsed and compared with them, and the best ranked match gives
 * the pid to name. Outside Linux only the fallback to the file name is compiled.
 */
#include "platform/save/lock_holder.h"

#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/sysmacros.h>
#endif

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace Quillon::Platform {

namespace {

#if defined(__linux__)

struct FileId {
    unsigned major, minor;
    unsigned long inode;
};

// The lock table lists inodes, not paths, so stat supplies the numbers to compare; a file that is
// not there is left out, and the result may be empty.
std::vector<FileId> FileIds(const std::filesystem::path& file) {
    std::vector<FileId> ids;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        struct stat st{};
        if (::stat((file.string() + suffix).c_str(), &st) == 0)
            ids.push_back({::major(st.st_dev), ::minor(st.st_dev), static_cast<unsigned long>(st.st_ino)});
    }
    return ids;
}

std::string ProcessName(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    // The process may have ended since its lock was listed, which leaves the name empty.
    return name.empty() ? "a program" : name;
}

// A line of /proc/locks: "3: POSIX  ADVISORY  WRITE 4242 08:01:131090 0 EOF" (device numbers in
// hexadecimal); a waiting lock has "->" after the number and holds nothing.
struct LockLine {
    bool write;
    long pid;
    FileId id;
};

std::optional<LockLine> ParseLockLine(const std::string& line) {
    std::istringstream in(line);
    std::string number, kind, mode, access, device;
    long pid = 0;
    if (!(in >> number >> kind) || kind == "->") return std::nullopt;
    if (!(in >> mode >> access >> pid >> device)) return std::nullopt;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    // The inode, unlike the device numbers, is decimal: fd:01:131090 gives 253, 1 and 131090.
    if (std::sscanf(device.c_str(), "%x:%x:%lu", &major, &minor, &inode) != 3) return std::nullopt;
    return LockLine{access == "WRITE", pid, {major, minor, inode}};
}

std::optional<long> HolderPid(const std::filesystem::path& file) {
    const std::vector<FileId> ids = FileIds(file);
    std::ifstream in("/proc/locks");
    if (!in || ids.empty()) return std::nullopt;
    const long self = static_cast<long>(::getpid());
    std::optional<long> best;
    int bestRank = -1;
    for (std::string line; std::getline(in, line);) {
        const auto lock = ParseLockLine(line);
        // Open file description locks are listed with pid -1 and name no process.
        if (!lock || lock->pid <= 0) continue;
        bool ours = false;
        for (const FileId& id : ids)
            ours = ours || (id.inode == lock->id.inode && id.major == lock->id.major && id.minor == lock->id.minor);
        if (!ours) continue;
        // Another process's write ranks 3, our own write 2, another's read 1 and our own read 0;
        // on a tie the line listed first stays.
        const int rank = (lock->write ? 2 : 0) + (lock->pid != self ? 1 : 0);
        if (rank > bestRank) {
            bestRank = rank;
            best = lock->pid;
        }
    }
    return best;
}

#endif

}  // namespace

std::string DescribeLockHolder(const std::filesystem::path& file) {
#if defined(__linux__)
    if (const auto pid = HolderPid(file)) return ProcessName(*pid) + " (process " + std::to_string(*pid) + ")";
#endif
    return file.filename().string();
}

}  // namespace Quillon::Platform
