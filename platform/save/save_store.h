// The persistent key-value store of the player's progress: typed values under text keys in one
// SQLite database in the data folder. Every save is its own committed transaction, so a killed
// process keeps everything saved before it. Game code reaches the store of the run through
// SaveStore::Current(); the host opens it over the data folder at start.
#pragma once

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

class SaveStore : public RunService<SaveStore> {
public:
    static constexpr const char* kNoCurrent = "no save store is open";
    // The file name of the store inside the data folder.
    static constexpr const char* kFileName = "save.db";

    // Opens (creating if needed) the database file. Throws SaveError if it cannot be opened or
    // is not a save store.
    explicit SaveStore(const std::filesystem::path& file);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Opens the store of a data folder (creating the folder).
    static std::unique_ptr<SaveStore> OpenInFolder(const std::filesystem::path& dataFolder);

    // Current() is the store of the run (installed by the run that owns it,
    // platform/host/run_builder.h); it throws std::logic_error while there is none.

    const std::filesystem::path& File() const { return file_; }
    // A number no other store opened in this process shares: state that game code keeps for a
    // run beside the store tells by it that a new run (a restart) has begun.
    uint64_t Serial() const { return serial_; }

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

    // Writes and commits at once.
    template <SaveValue T>
    void Save(std::string_view key, const T& value);
    void Save(std::string_view key, const char* value) { Save<std::string>(key, std::string(value)); }

private:
    // The value, or nothing when the key is missing; throws when it holds another type.
    template <SaveValue T>
    std::optional<T> Find(std::string_view key) const;

    struct Db;
    std::filesystem::path file_;
    uint64_t serial_;
    std::unique_ptr<Db> db_;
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
