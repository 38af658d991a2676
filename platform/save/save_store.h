// The persistent key-value store of the player's progress: typed values under text keys in one
// SQLite database in the data folder. Every save is its own committed transaction, so a killed
// process keeps everything saved before it. Game code reaches the store of the run through
// SaveStore::Current(); the host opens it over the data folder at start.
//
// A database the game cannot use never stops it and never costs the player what can still be
// read: a damaged file is moved aside whole and a fresh one started; a file that cannot be
// written (read-only storage, a full disk) or that another process keeps locked is left as it is,
// and the run plays on a copy in memory of what could be read, each save logged as not kept.
// Problem() tells what happened, for the player's dialog.
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/run_service.h"


namespace Quillon::Platform {

namespace SaveDatabase {
struct Connection;
}

using SaveIntMap = std::map<std::string, int32_t>;
using SaveBoolMap = std::map<std::string, bool>;
using SaveIntList = std::vector<int32_t>;

// The value types the store holds.
template <class T>
concept SaveValue = std::same_as<T, int32_t> || std::same_as<T, float> || std::same_as<T, bool> ||
                    std::same_as<T, std::string> || std::same_as<T, SaveIntMap> || std::same_as<T, SaveBoolMap> ||
                    std::same_as<T, SaveIntList>;

// A missing key, a value stored as another type, an unreadable value or a failing database. The
// message names the key and, for a type mismatch, both types.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Damage: the value under a key is of another type or its bytes cannot be decoded. What was saved
// there is lost, so callers may rebuild it.
class SaveValueError : public SaveError {
public:
    using SaveError::SaveError;
};

// The database could not be read (locked, failing storage, not a save store any more). Nothing is
// known about the values, so callers must not treat them as damaged and save over them.
class SaveReadError : public SaveError {
public:
    using SaveError::SaveError;
};

// Why the store does not keep the player's progress in its file as usual.
struct SaveProblem {
    enum class Kind {
        // The file was no readable database; it was moved aside as `keptFile` and a fresh one made.
        Damaged,
        // The file cannot be written (read-only storage, a full disk); saves last for this run only.
        Unwritable,
        // Another process holds the file's lock (`holder`); saves last for this run only.
        Locked,
    };
    Kind kind;
    // SQLite's or the system's words, for the log.
    std::string reason;
    // Damaged: where the unreadable file is kept now (its old place when it could not be moved).
    std::filesystem::path keptFile;
    // Locked: who holds the lock, "sqlite3 (process 4242)", or the file's name when that cannot
    // be found out.
    std::string holder;
};

struct SaveStoreOptions {
    // How long a locked database is waited for, at the start and on each save, before the store
    // gives up on it.
    std::chrono::milliseconds lockWait{3000};
};

class SaveStore : public RunService<SaveStore> {
public:
    static constexpr const char* kNoCurrent = "no save store is open";
    // The file name of the store inside the data folder.
    static constexpr const char* kFileName = "save.db";

    // Opens (creating if needed) the database file, falling back as the file comment says. Throws
    // SaveError only when not even a database in memory can be made.
    explicit SaveStore(const std::filesystem::path& file, SaveStoreOptions options = {});
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Opens the store of a data folder (creating the folder when it can).
    static std::unique_ptr<SaveStore> OpenInFolder(const std::filesystem::path& dataFolder, SaveStoreOptions options = {});

    // Current() is the store of the run (installed by the run that owns it,
    // platform/host/run_builder.h); it throws std::logic_error while there is none.

    const std::filesystem::path& File() const { return file_; }
    // A number no other store opened in this process shares: state that game code keeps for a
    // run beside the store tells by it that a new run (a restart) has begun.
    uint64_t Serial() const { return serial_; }

    // The first problem of this run with the database, if any: found at the start or by a save
    // that failed later.
    std::optional<SaveProblem> Problem() const;
    // True once saves go to the copy in memory instead of the file.
    bool KeepsSavesInMemory() const;

    // Throws SaveReadError when the database cannot be read.
    bool KeyExists(std::string_view key) const;

    // Throws SaveError when the key is missing, SaveValueError when it holds another type or an
    // unreadable value, SaveReadError when the database cannot be read.
    template <SaveValue T>
    T Load(std::string_view key) const;
    // The default when the key is missing. A value of another type or an unreadable one is
    // logged as an error (naming the key and both types) and the default returned, so a damaged
    // entry never stops the game; the entry stays until it is saved over. A database that cannot
    // be read is not a damaged entry: its SaveReadError reaches the caller.
    template <SaveValue T>
    T Load(std::string_view key, const T& defaultValue) const;
    std::string Load(std::string_view key, const char* defaultValue) const {
        return Load<std::string>(key, std::string(defaultValue));
    }

    // Writes and commits at once. When the file refuses the write, the store moves to its copy in
    // memory (see the file comment) and the value is kept there; an error line names the key.
    template <SaveValue T>
    void Save(std::string_view key, const T& value);
    void Save(std::string_view key, const char* value) { Save<std::string>(key, std::string(value)); }

private:
    // The value, or nothing when the key is missing; throws when it holds another type.
    template <SaveValue T>
    std::optional<T> Find(std::string_view key) const;

    // The database from now on is a copy in memory; logs why and records the problem.
    void MoveToMemory(SaveProblem::Kind kind, const std::string& reason);
    void OpenDatabase();

    std::filesystem::path file_;
    SaveStoreOptions options_;
    uint64_t serial_;
    std::unique_ptr<SaveDatabase::Connection> db_;
    bool inMemory_ = false;
    std::optional<SaveProblem> problem_;
    mutable std::mutex mutex_;
};

#define QUILLON_SAVE_VALUE(T)                                                  \
    extern template T SaveStore::Load<T>(std::string_view) const;              \
    extern template T SaveStore::Load<T>(std::string_view, const T&) const;    \
    extern template void SaveStore::Save<T>(std::string_view, const T&);
QUILLON_SAVE_VALUE(int32_t)
QUILLON_SAVE_VALUE(float)
QUILLON_SAVE_VALUE(bool)
QUILLON_SAVE_VALUE(std::string)
QUILLON_SAVE_VALUE(SaveIntMap)
QUILLON_SAVE_VALUE(SaveBoolMap)
QUILLON_SAVE_VALUE(SaveIntList)
#undef QUILLON_SAVE_VALUE

}  // namespace Quillon::Platform
