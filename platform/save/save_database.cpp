#include "platform/save/save_database.h"

#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace Quillon::Platform::SaveDatabase {

namespace {

// The files SQLite keeps beside a database; each belongs to it and moves with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// A URI for the file that SQLite reads without locks: the characters URIs give a meaning are
// escaped so that any path names itself.
std::string ImmutableUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

std::unique_ptr<Connection> Open(const std::string& name, int flags, const std::string& where) {
    auto db = std::make_unique<Connection>();
    const int rc = sqlite3_open_v2(name.c_str(), &db->handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (db->handle) sqlite3_extended_result_codes(db->handle, 1);
    if (rc != SQLITE_OK) throw Refused(db->LastCode(), "cannot open " + where + ": " + db->LastError());
    return db;
}

// Throws Refused unless the whole database reads as a database. SQLite's verdict lists every
// fault found, one per line; the log takes the first.
void CheckWhole(Connection& db, const std::string& where) {
    std::string verdict;
    try {
        verdict = db.QueryText("PRAGMA quick_check", where + " cannot be checked");
    } catch (const Refused& e) {
        if (KindOf(e.code) == SaveProblem::Kind::Damaged) throw Refused(e.code, where + " is damaged: " + db.LastError());
        throw;
    }
    if (verdict == "ok") return;
    constexpr std::string_view kHeading = "*** in database main ***\n";
    if (verdict.rfind(kHeading, 0) == 0) verdict.erase(0, kHeading.size());
    if (const size_t end = verdict.find('\n'); end != std::string::npos) verdict = verdict.substr(0, end) + " ...";
    throw Refused(SQLITE_CORRUPT, where + " is damaged: " + verdict);
}

bool HasLog(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file.string() + "-wal", ec);
    return !ec && size > 0;
}

// Judges an existing file on a read-only connection, so that nothing is written to a file that
// may be damaged, and nothing of it (its -wal above all) is removed when the connection closes.
// Where that connection cannot even start (a read-only folder gives no room for the -shm file),
// the bytes are judged as they stand, unless a -wal file holds part of them.
void CheckExisting(const std::filesystem::path& file, std::chrono::milliseconds lockWait, const std::string& where) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    try {
        auto reader = Open(file.string(), SQLITE_OPEN_READONLY, where);
        int keepLog = 1;
        sqlite3_file_control(reader->handle, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
        sqlite3_busy_timeout(reader->handle, static_cast<int>(lockWait.count()));
        CheckWhole(*reader, where);
    } catch (const Refused& e) {
        if (KindOf(e.code) != SaveProblem::Kind::Unwritable || HasLog(file)) throw;
        try {
            auto bytes = Open(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, where);
            CheckWhole(*bytes, where);
        } catch (const Refused& judged) {
            if (KindOf(judged.code) == SaveProblem::Kind::Damaged) throw;
        }
        throw;
    }
}

// The UTC time as 20261230T090512Z: sorts by time and is a valid file name everywhere.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool AnyExists(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    for (const char* suffix : kCompanions)
        if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(file, suffix), ec))) return true;
    return false;
}

}  // namespace

Connection::~Connection() {
    sqlite3_finalize(select);
    sqlite3_finalize(exists);
    sqlite3_finalize(upsert);
    if (handle) sqlite3_close(handle);
}

void Connection::Exec(const char* sql, const std::string& what) {
    if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw Refused(LastCode(), what + ": " + LastError());
}

std::string Connection::QueryText(const char* sql, const std::string& what) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) != SQLITE_OK) throw Refused(LastCode(), what + ": " + LastError());
    const int rc = sqlite3_step(stmt);
    std::string text;
    if (rc == SQLITE_ROW) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        text = value ? value : "";
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw Refused(LastCode(), what + ": " + LastError());
    return text;
}

void Connection::PrepareStore(const std::string& where) {
    Exec("CREATE TABLE IF NOT EXISTS save_values(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
         where + " is not a save store");
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            throw Refused(LastCode(), where + " is not a save store: " + LastError());
        return stmt;
    };
    select = prepare("SELECT type, value FROM save_values WHERE key = ?1");
    exists = prepare("SELECT 1 FROM save_values WHERE key = ?1");
    upsert = prepare(
        "INSERT INTO save_values(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
}

SaveProblem::Kind KindOf(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return SaveProblem::Kind::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return SaveProblem::Kind::Locked;
    default:
        // Read-only storage, a full disk, an input/output error, a file that cannot be opened:
        // nothing says the saved bytes are bad, only that this run cannot write them.
        return SaveProblem::Kind::Unwritable;
    }
}

std::unique_ptr<Connection> OpenOnDisk(const std::filesystem::path& file, std::chrono::milliseconds lockWait) {
    const std::string where = "save store " + file.string();
    // Judged before anything is written to it, so a damaged file is moved aside as it was found.
    CheckExisting(file, lockWait, where);
    auto db = Open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, where);
    sqlite3_busy_timeout(db->handle, static_cast<int>(lockWait.count()));
    // SQLite opens a file it may not write read-only without saying so; every save would fail.
    if (sqlite3_db_readonly(db->handle, "main") == 1) throw Refused(SQLITE_READONLY, where + " is read-only");
    // WAL keeps the database file consistent when the process dies mid-write, and NORMAL
    // synchronisation still survives a killed process: a commit that returned is in the log.
    db->Exec("PRAGMA journal_mode=WAL", where + " is not usable");
    db->Exec("PRAGMA synchronous=NORMAL", where + " is not usable");
    db->PrepareStore(where);
    return db;
}

std::unique_ptr<Connection> CopyInMemory(const std::filesystem::path& file, Connection* open, bool locked, std::string& seededFrom) {
    const std::string where = "the copy in memory of " + file.string();
    auto copyFrom = [&](sqlite3* source) -> std::unique_ptr<Connection> {
        auto memory = Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, where);
        sqlite3_backup* backup = sqlite3_backup_init(memory->handle, "main", source, "main");
        if (!backup) return nullptr;
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) return nullptr;
        try {
            CheckWhole(*memory, where);
            memory->PrepareStore(where);
        } catch (const Refused&) {
            return nullptr;
        }
        return memory;
    };
    std::error_code ec;
    const bool fileThere = std::filesystem::exists(file, ec);
    if (open) {
        // The lock was already waited for; the copy takes what can be read at once.
        sqlite3_busy_timeout(open->handle, 0);
        if (auto copy = copyFrom(open->handle)) {
            seededFrom = "the open database";
            return copy;
        }
    }
    if (fileThere && !locked) {
        try {
            auto reader = Open(file.string(), SQLITE_OPEN_READONLY, where);
            if (auto copy = copyFrom(reader->handle)) {
                seededFrom = "a read-only connection";
                return copy;
            }
        } catch (const Refused&) {
        }
    }
    if (fileThere) {
        // The bytes of the file as they stand: no lock, no companion file, nothing written. What
        // only a -wal file holds is not seen, and a copy taken while another process writes may be
        // torn, which the check of the copy catches.
        try {
            auto reader = Open(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, where);
            if (auto copy = copyFrom(reader->handle)) {
                seededFrom = "the file's bytes, read without locks";
                return copy;
            }
        } catch (const Refused&) {
        }
    }
    seededFrom = "nothing (the file could not be read)";
    auto empty = Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, where);
    empty->PrepareStore(where);
    return empty;
}

std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    std::filesystem::path kept = base;
    for (int n = 2; AnyExists(kept); ++n) kept = base + "-" + std::to_string(n);
    // The companions go first and the file last, and a failure puts back what moved: a companion
    // left behind would be taken for the fresh database's own, and nothing may be lost or mixed.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moves;
    std::error_code ec;
    for (const char* suffix : kCompanions) {
        const auto companion = WithSuffix(file, suffix);
        if (std::filesystem::exists(std::filesystem::symlink_status(companion, ec))) moves.emplace_back(companion, WithSuffix(kept, suffix));
    }
    moves.emplace_back(file, kept);
    for (size_t i = 0; i < moves.size(); ++i) {
        std::filesystem::rename(moves[i].first, moves[i].second, ec);
        if (!ec) continue;
        const std::string why = ec.message();
        for (size_t j = i; j-- > 0;) std::filesystem::rename(moves[j].second, moves[j].first, ec);
        throw std::runtime_error("cannot move " + moves[i].first.string() + " to " + moves[i].second.string() + ": " + why);
    }
    return kept;
}

}  // namespace Quillon::Platform::SaveDatabase
