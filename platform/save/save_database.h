// Inside the save store: one SQLite connection with the store's statements, how it is opened on
// the disk file, and the copy in memory the store falls back to when the file cannot be used.
// Only the save store's own files include this header (it brings in sqlite3.h).
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/save/save_store.h"

namespace Quillon::Platform::SaveDatabase {

// SQLite refused the database; `code` is its extended result code.
class Refused : public std::runtime_error {
public:
    Refused(int sqliteCode, const std::string& what) : std::runtime_error(what), code(sqliteCode) {}
    int code;
};

struct Connection {
    sqlite3* handle = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* exists = nullptr;
    sqlite3_stmt* upsert = nullptr;

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // SQLite's message for the last failure on this connection.
    std::string LastError() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
    int LastCode() const { return handle ? sqlite3_extended_errcode(handle) : SQLITE_NOMEM; }
    template <class Error = SaveError>
    [[noreturn]] void Fail(const std::string& what) const {
        throw Error(what + ": " + LastError());
    }
    // Throws Refused naming `what`.
    void Exec(const char* sql, const std::string& what);
    // The first row of a one-column query, or "" without rows; throws Refused.
    std::string QueryText(const char* sql, const std::string& what);
    // Creates the table if needed and prepares the statements; throws Refused.
    void PrepareStore(const std::string& where);
};

// What a failure of SQLite means for the player's progress.
SaveProblem::Kind KindOf(int code);

// The file opened for reading and writing and checked whole (a quick integrity check) before
// anything is written to it. Throws Refused with the code at fault: damage is reported as
// SQLITE_CORRUPT or SQLITE_NOTADB, a file that opened read-only as SQLITE_READONLY.
std::unique_ptr<Connection> OpenOnDisk(const std::filesystem::path& file, std::chrono::milliseconds lockWait);

// A database in memory holding what can still be read of `file`: through `open` (the connection
// the store had, may be null), a read-only connection (not while another process locks the file),
// or the file's bytes as they stand without taking locks. Each copy is checked whole; when none
// reads, the copy starts empty. `seededFrom` says which one it was, for the log.
std::unique_ptr<Connection> CopyInMemory(const std::filesystem::path& file, Connection* open, bool locked, std::string& seededFrom);

// Renames the file and its companions (-wal, -shm, -journal) to "<name>.damaged-<UTC time>",
// adding "-2", "-3" ... when that name is taken. Returns the new name of the file; throws
// std::runtime_error when the file cannot be moved (the companions are then left as well).
std::filesystem::path MoveAside(const std::filesystem::path& file);

}  // namespace Quillon::Platform::SaveDatabase
