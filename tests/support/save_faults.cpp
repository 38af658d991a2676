#include "tests/support/save_faults.h"

#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "platform/save/save_store.h"

namespace Quillon::Testing {

namespace {

std::filesystem::path SaveFile(const std::filesystem::path& dataFolder) { return dataFolder / Platform::SaveStore::kFileName; }

void Overwrite(const std::filesystem::path& file, std::streamoff at, const std::string& bytes) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot change " + file.string());
}

// Root writes everywhere, whatever a folder's mode says, through the capabilities that override
// file permissions. They are taken out of this thread's effective set (they stay permitted, so
// they come back); the save store runs on this thread, so it meets the folder as a player would.
class ReadOnlyFolderGuard {
public:
    explicit ReadOnlyFolderGuard(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::permissions(folder_, std::filesystem::perms(0555));
        if (::geteuid() == 0) SetOverrides(false);
    }
    ~ReadOnlyFolderGuard() {
        if (::geteuid() == 0) SetOverrides(true);
        std::filesystem::permissions(folder_, std::filesystem::perms(0755));
    }

private:
    static void SetOverrides(bool on) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0) throw std::runtime_error("capget failed");
        const unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        data[0].effective = on ? (data[0].effective | (overrides & data[0].permitted)) : (data[0].effective & ~overrides);
        if (::syscall(SYS_capset, &header, data) != 0) throw std::runtime_error("capset failed");
    }
    std::filesystem::path folder_;
};

// No file of this process may grow past its first byte, as on a disk with no room left; the
// signal that would end the process instead is ignored meanwhile.
class DiskFullGuard {
public:
    DiskFullGuard() {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit full = old_;
        full.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    ~DiskFullGuard() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    sighandler_t oldSignal_;
};

// A second process that opens the save database in exclusive locking mode and writes to it, so
// it holds the file's lock until it is told to go (its pipe closes).
class LockHolderGuard {
public:
    explicit LockHolderGuard(const std::filesystem::path& file) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            ::prctl(PR_SET_NAME, kLockHolderName);
            sqlite3* db = nullptr;
            char ok = 0;
            if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                 "INSERT OR REPLACE INTO save_values VALUES('holder', 'int', 1); COMMIT;",
                             nullptr, nullptr, nullptr) == SQLITE_OK)
                ok = 1;
            if (::write(ready[1], &ok, 1) != 1) _exit(2);
            char byte;
            while (::read(release[0], &byte, 1) > 0) {
            }
            _exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char ok = 0;
        const bool told = ::read(ready[0], &ok, 1) == 1;
        ::close(ready[0]);
        if (!told || !ok) throw std::runtime_error("the lock holder could not lock " + file.string());
    }
    ~LockHolderGuard() {
        ::close(release_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
};

}  // namespace

std::string Name(SaveFault fault) {
    switch (fault) {
    case SaveFault::Truncated: return "Truncated";
    case SaveFault::Garbage: return "Garbage";
    case SaveFault::CorruptPage: return "CorruptPage";
    case SaveFault::ReadOnlyFolder: return "ReadOnlyFolder";
    case SaveFault::DiskFull: return "DiskFull";
    case SaveFault::Locked: return "Locked";
    }
    return "?";
}

void WriteSavedProgress(const std::filesystem::path& dataFolder) {
    auto store = Platform::SaveStore::OpenInFolder(dataFolder);
    store->Save<Platform::SaveIntMap>("room1/AllStates", {{"door", 1}, {"drawer", 2}});
    store->Save<int32_t>("GEM_NUM", 7);
    for (int i = 0; i < 40; ++i) store->Save("filler/" + std::to_string(i), std::string(500, char('a' + i % 26)));
}

std::shared_ptr<void> MakeSaveFault(SaveFault fault, const std::filesystem::path& dataFolder) {
    const auto file = SaveFile(dataFolder);
    switch (fault) {
    case SaveFault::Truncated:
        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
        return nullptr;
    case SaveFault::Garbage: {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) % 251));
        std::ofstream(file.string() + "-wal", std::ios::binary) << "not a log";
        return nullptr;
    }
    case SaveFault::CorruptPage:
        // The header page stays, so SQLite takes the file for a database; the page after it,
        // the first of the table, is noise.
        Overwrite(file, 4096, std::string(4096, '\x5a'));
        return nullptr;
    case SaveFault::ReadOnlyFolder: return std::make_shared<ReadOnlyFolderGuard>(dataFolder);
    case SaveFault::DiskFull: return std::make_shared<DiskFullGuard>();
    case SaveFault::Locked: return std::make_shared<LockHolderGuard>(file);
    }
    return nullptr;
}

pid_t LockHolderPid(const std::shared_ptr<void>& guard) { return static_cast<LockHolderGuard*>(guard.get())->Pid(); }

}  // namespace Quillon::Testing
