/*
 * Keeps typed values under text keys in SQLite, tagging each value with its type and packing maps
 * and lists into blobs. Construction opens the file, or moves a damaged one aside and starts a new
 * one, or ends on a copy in memory. Loads go through Find, which compares the stored tag before
 * Decode turns the column into a value. Saves go through Write; when the file refuses one, the
 * store switches to the copy and writes again there. The connection and its prepared statements
 * are shared, so one mutex covers their use once the store is constructed.
 */
#include "platform/save/save_store.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/core/log.h"
#include "platform/save/lock_holder.h"
#include "platform/save/save_database.h"

namespace Quillon::Platform {

namespace {


// The type tag stored beside every value; also the type names of error messages.
template <SaveValue T>
constexpr const char* TypeName() {
    // These tags are written into the database and compared by Find, so changing one turns
    // existing entries into type mismatches. The last branch takes whatever is left: a new value
    // type needs its own branch before it, or it would be tagged as a list.
    if constexpr (std::same_as<T, int32_t>) return "int";
    else if constexpr (std::same_as<T, float>) return "float";
    else if constexpr (std::same_as<T, bool>) return "bool";
    else if constexpr (std::same_as<T, std::string>) return "string";
    else if constexpr (std::same_as<T, SaveIntMap>) return "map<string,int>";
    else if constexpr (std::same_as<T, SaveBoolMap>) return "map<string,bool>";
    else return "list<int>";
}

std::string Quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

// Maps and lists are stored as little-endian blobs: a 32-bit count, then per entry a 32-bit key
// length, the key bytes and the value (4 bytes for an int, 1 for a bool). Reading checks every
// length, so a truncated or padded blob is reported instead of read past its end.
class BlobWriter {
public:
    // Lowest byte first, whatever the machine's own order: 300 becomes 2c 01 00 00, which
    // BlobReader::U32 puts together again.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U8(uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    // The length prefix replaces a terminator, so text may contain zero bytes: "ab" becomes 02 00
    // 00 00 61 62.
    void Text(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        bytes.append(s);
    }
    std::string bytes;
};

// Walks over bytes it does not own, so the buffer must outlive the reader; Decode gives it memory
// belonging to the statement's current row. False means that too few bytes are left, and the
// caller must stop there.
class BlobReader {
public:
    BlobReader(const void* data, size_t size) : p_(static_cast<const unsigned char*>(data)), left_(size) {}
    bool U32(uint32_t& v) {
        if (left_ < 4) return false;
        v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
        Skip(4);
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t u;
        if (!U32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool U8(uint8_t& v) {
        if (left_ < 1) return false;
        v = *p_;
        Skip(1);
        return true;
    }
    // The length is compared with what is left before any byte is copied. When that fails the four
    // length bytes are already consumed, so the read cannot be tried again.
    bool Text(std::string& s) {
        uint32_t n;
        if (!U32(n) || left_ < n) return false;
        s.assign(reinterpret_cast<const char*>(p_), n);
        Skip(n);
        return true;
    }
    bool AtEnd() const { return left_ == 0; }
    size_t Left() const { return left_; }

private:
    // Does no check of its own: callers compare with left_ first, because the unsigned count would
    // wrap to a huge value and let later reads run past the end.
    void Skip(size_t n) {
        p_ += n;
        left_ -= n;
    }
    const unsigned char* p_;
    size_t left_;
};

// Entries come out in the map's ascending key order, which Decode makes use of when it rebuilds
// the map. With an int value, {"a": 1} takes 13 bytes: 4 for the count, 4 for the key length, 1
// for the key and 4 for the value; with a bool it takes 10.
template <class Map, class WriteValue>
std::string EncodeMap(const Map& map, WriteValue writeValue) {
    BlobWriter w;
    w.U32(static_cast<uint32_t>(map.size()));
    for (const auto& [k, v] : map) {
        w.Text(k);
        writeValue(w, v);
    }
    // The explicit move is needed because a member of a local object is not moved on return by
    // itself; without it the blob would be copied.
    return std::move(w.bytes);
}

}  // namespace

using SaveDatabase::Connection;

namespace {

// Resets a prepared statement on every way out of the function that used it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next use depends on this. The bindings are cleared as well because a reset keeps them,
        // and they point into buffers of the caller.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the key's characters must stay
// alive until the statement has run. The length is passed because a string_view need not end in a
// zero byte.
void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

namespace {
// Atomic because stores may be constructed on different threads. The constructor increments before
// reading, so the first serial is 1.
std::atomic<uint64_t> g_storesOpened{0};

// Why the file is given up, for the log line that follows SQLite's words.
std::string Consequence(SaveProblem::Kind kind, const std::string& holder, std::chrono::milliseconds waited) {
    switch (kind) {
    case SaveProblem::Kind::Damaged: return "the file is damaged";
    case SaveProblem::Kind::Unwritable: return "the file cannot be written";
    case SaveProblem::Kind::Locked: return holder + " holds its lock (waited " + std::to_string(waited.count()) + " ms)";
    }
    return "the file cannot be used";
}
}  // namespace

SaveStore::SaveStore(const std::filesystem::path& file, SaveStoreOptions options)
    : file_(file), options_(options), serial_(++g_storesOpened) {
    OpenDatabase();
}

// Runs only from the constructor, before another thread can reach the store, so it takes no lock.
// Each way out without an exception leaves db_ set, which the other methods rely on when they use
// it unchecked.
void SaveStore::OpenDatabase() {
    try {
        db_ = SaveDatabase::OpenOnDisk(file_, options_.lockWait);
        return;
    } catch (const SaveDatabase::Refused& e) {
        const SaveProblem::Kind kind = SaveDatabase::KindOf(e.code);
        if (kind != SaveProblem::Kind::Damaged) {
            MoveToMemory(kind, e.what());
            return;
        }
        // Nothing of it can be read, so nothing is lost by starting afresh; the file itself is
        // kept whole for whoever can still rescue it.
        std::filesystem::path kept;
        try {
            kept = SaveDatabase::MoveAside(file_);
        } catch (const std::runtime_error& moveError) {
            // Recorded here because this branch does not go through MoveToMemory. The kept file is
            // the original path, since the file did not move.
            problem_ = SaveProblem{kind, e.what(), file_, {}};
            Log::Error(std::string(e.what()) + "; it cannot be moved aside (" + moveError.what() +
                       "), so it stays where it is and this run keeps its saves in memory only");
            std::string seededFrom;
            // There is no connection to copy through, as OpenOnDisk threw, and the trouble is
            // damage and not a lock, hence null and false.
            db_ = SaveDatabase::CopyInMemory(file_, nullptr, false, seededFrom);
            inMemory_ = true;
            return;
        }
        problem_ = SaveProblem{kind, e.what(), kept, {}};
        Log::Error(std::string(e.what()) + "; it is kept as " + kept.string() + " and a new save store is started");
    }
    // Reached only after a damaged file was moved aside, so this opens a new file at the same
    // path. If that fails too, MoveToMemory leaves the damage already in problem_ as the reported
    // problem.
    try {
        db_ = SaveDatabase::OpenOnDisk(file_, options_.lockWait);
    } catch (const SaveDatabase::Refused& e) {
        MoveToMemory(SaveDatabase::KindOf(e.code), e.what());
    }
}

// Once the store is in use the caller must hold mutex_, as Save does. Locking it here would
// deadlock, because the mutex is not recursive.
void SaveStore::MoveToMemory(SaveProblem::Kind kind, const std::string& reason) {
    std::string holder;
    if (kind == SaveProblem::Kind::Locked) holder = DescribeLockHolder(file_);
    std::string seededFrom;
    // The copy is finished before db_ is replaced, since it may be read through the old
    // connection. Should the copying throw, db_ and inMemory_ stay as they were.
    std::unique_ptr<Connection> copy = SaveDatabase::CopyInMemory(file_, db_.get(), kind == SaveProblem::Kind::Locked, seededFrom);
    db_ = std::move(copy);
    inMemory_ = true;
    Log::Error(reason + "; " + Consequence(kind, holder, options_.lockWait) + ", so the game plays on a copy in memory of " +
               seededFrom + "; the file is left as it is and nothing is saved until the game restarts");
    // Damage found once the file is in use is not moved aside under the game's feet: it stays.
    if (!problem_) problem_ = SaveProblem{kind, reason, kind == SaveProblem::Kind::Damaged ? file_ : std::filesystem::path{}, holder};
}

// Defined here because the header only declares Connection, and unique_ptr needs the complete type
// to delete it.
SaveStore::~SaveStore() = default;

std::unique_ptr<SaveStore> SaveStore::OpenInFolder(const std::filesystem::path& dataFolder, SaveStoreOptions options) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    // The store then cannot make its file either, and plays on in memory like on any storage
    // that takes no writes.
    if (ec) Log::Warning("cannot create the data folder " + dataFolder.string() + ": " + ec.message());
    return std::make_unique<SaveStore>(dataFolder / kFileName, options);
}

// Returns a copy made under the lock, since a failing Save on another thread may be setting
// problem_ at the same time.
std::optional<SaveProblem> SaveStore::Problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

bool SaveStore::KeepsSavesInMemory() const {
    std::lock_guard lock(mutex_);
    return inMemory_;
}

// Asks only whether a row comes back. The type and value are not looked at, so true does not
// promise that Load will succeed.
bool SaveStore::KeyExists(std::string_view key) const {
    std::lock_guard lock(mutex_);
    StatementUse use(db_->exists);
    BindKey(db_->exists, key);
    const int rc = sqlite3_step(db_->exists);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_->Fail<SaveReadError>("cannot read save key " + Quoted(key));
}

namespace {

// The statement must stand on a row, and its tag must already match T. The result owns its data,
// so it outlives the reset that follows in Find.
template <SaveValue T>
T Decode(sqlite3_stmt* stmt, std::string_view key) {
    const int column = 1;
    // Asked before any value is fetched, because SQLite may convert the column on fetching and its
    // reported type is then undefined.
    const int storage = sqlite3_column_type(stmt, column);
    auto unreadable = [&](const std::string& why) {
        return SaveValueError("save key " + Quoted(key) + ": the stored " + TypeName<T>() + " is unreadable (" + why + ")");
    };
    if constexpr (std::same_as<T, int32_t> || std::same_as<T, bool>) {
        if (storage != SQLITE_INTEGER) throw unreadable("not an integer");
        const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        if constexpr (std::same_as<T, bool>) {
            if (v != 0 && v != 1) throw unreadable("not 0 or 1");
            return v == 1;
        } else {
            // The value is read as 64 bits so that this check can see the overflow: 3000000000 is
            // refused instead of turning into -1294967296.
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                throw unreadable("out of the 32-bit range");
            return static_cast<int32_t>(v);
        }
    } else if constexpr (std::same_as<T, float>) {
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) throw unreadable("not a number");
        return static_cast<float>(sqlite3_column_double(stmt, column));
    } else if constexpr (std::same_as<T, std::string>) {
        if (storage != SQLITE_TEXT) throw unreadable("not text");
        // The text is fetched before its byte count, so that the count belongs to the converted
        // text. Building from the count keeps zero bytes inside the string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
    } else {
        if (storage != SQLITE_BLOB) throw unreadable("not a blob");
        const void* data = sqlite3_column_blob(stmt, column);
        // SQLite gives a null pointer for a blob of no bytes; the size is then 0, so the first
        // read fails before touching it. An empty map or list is still a four-byte count of 0.
        BlobReader r(data, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
        uint32_t count;
        if (!r.U32(count)) throw unreadable("truncated");
        T out;
        if constexpr (std::same_as<T, SaveIntList>) {
            // Checked before the resize, so a damaged count of a billion in a 12-byte blob is
            // refused without allocating room for it. It also means that the reads below cannot
            // fail.
            if (r.Left() != size_t(count) * 4) throw unreadable("length does not match its count");
            out.resize(count);
            for (auto& v : out) r.I32(v);
        } else {
            for (uint32_t i = 0; i < count; ++i) {
                std::string name;
                if (!r.Text(name)) throw unreadable("truncated");
                if constexpr (std::same_as<T, SaveIntMap>) {
                    int32_t v;
                    if (!r.I32(v)) throw unreadable("truncated");
                    // Keys were written in ascending order, so each belongs at the end and the
                    // hint saves a search. A key out of order still lands in its right place.
                    out.emplace_hint(out.end(), std::move(name), v);
                } else {
                    uint8_t v;
                    if (!r.U8(v)) throw unreadable("truncated");
                    if (v > 1) throw unreadable("a flag is not 0 or 1");
                    out.emplace_hint(out.end(), std::move(name), v == 1);
                }
            }
            // A repeated name is not inserted a second time, so the map ends up smaller than the
            // count: two entries named "a" give size 1 against 2.
            if (out.size() != count) throw unreadable("repeated names");
            if (!r.AtEnd()) throw unreadable("data after the last entry");
        }
        return out;
    }
}

}  // namespace

// Takes the mutex itself, so neither Load may hold it when calling. It stays locked through Decode
// because the row's memory belongs to the shared statement.
template <SaveValue T>
std::optional<T> SaveStore::Find(std::string_view key) const {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = db_->select;
    StatementUse use(stmt);
    BindKey(stmt, key);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) db_->Fail<SaveReadError>("cannot read save key " + Quoted(key));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // A NULL tag gives a null pointer, which a std::string cannot be built from; it becomes an
    // empty tag, matches no type and is reported as "(none)".
    const std::string stored = type ? type : "";
    if (stored != TypeName<T>())
        throw SaveValueError("save key " + Quoted(key) + " holds a value of type " + (stored.empty() ? "(none)" : stored) +
                        ", not " + TypeName<T>());
    return Decode<T>(stmt, key);
}

template <SaveValue T>
T SaveStore::Load(std::string_view key) const {
    std::optional<T> value = Find<T>(key);
    if (!value) throw SaveError("save key " + Quoted(key) + " is missing (loading " + TypeName<T>() + ")");
    return std::move(*value);
}

template <SaveValue T>
T SaveStore::Load(std::string_view key, const T& defaultValue) const {
    // Only SaveValueError is caught. A missing key comes back as an empty optional and gives the
    // default without a log line.
    try {
        std::optional<T> value = Find<T>(key);
        return value ? std::move(*value) : defaultValue;
    } catch (const SaveValueError& e) {
        Log::Error(std::string(e.what()) + "; using the default");
        return defaultValue;
    }
}

namespace {

struct WriteFailure {
    int code = SQLITE_OK;
    std::string message;
};

// Binds and runs the store's upsert; true when it committed, else `failure` says why.
template <SaveValue T>
bool Write(Connection& db, std::string_view key, const T& value, WriteFailure& failure) {
    sqlite3_stmt* stmt = db.upsert;
    StatementUse use(stmt);
    BindKey(stmt, key);
    sqlite3_bind_text(stmt, 2, TypeName<T>(), -1, SQLITE_STATIC);
    // Declared outside the branches because SQLite keeps only a pointer to these bytes, which must
    // still exist when the statement is stepped.
    std::string blob;
    if constexpr (std::same_as<T, int32_t> || std::same_as<T, bool>) {
        sqlite3_bind_int64(stmt, 3, static_cast<sqlite3_int64>(value));
    } else if constexpr (std::same_as<T, float>) {
        // A double holds each float value exactly, so the cast back in Decode gives the value that
        // was saved.
        sqlite3_bind_double(stmt, 3, static_cast<double>(value));
    } else if constexpr (std::same_as<T, std::string>) {
        sqlite3_bind_text(stmt, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    } else {
        if constexpr (std::same_as<T, SaveIntList>) {
            BlobWriter w;
            w.U32(static_cast<uint32_t>(value.size()));
            for (int32_t v : value) w.I32(v);
            blob = std::move(w.bytes);
        } else if constexpr (std::same_as<T, SaveIntMap>) {
            blob = EncodeMap(value, [](BlobWriter& w, int32_t v) { w.I32(v); });
        } else {
            blob = EncodeMap(value, [](BlobWriter& w, bool v) { w.U8(v ? 1 : 0); });
        }
        sqlite3_bind_blob(stmt, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
    }
    // Outside an explicit transaction the statement is its own committed transaction.
    if (sqlite3_step(stmt) == SQLITE_DONE) return true;
    // Copied before the statement is reset, and as an owned string, because Save goes on to
    // replace the connection the message comes from.
    failure = {db.LastCode(), db.LastError()};
    return false;
}

}  // namespace

template <SaveValue T>
void SaveStore::Save(std::string_view key, const T& value) {
    // Tested before the lock and the write, so a refused value does not push the store into
    // memory. Infinities pass.
    if constexpr (std::same_as<T, float>) {
        // NaN would be stored as NULL by SQLite and read back as damage; refuse it here instead.
        if (std::isnan(value)) throw SaveError("save key " + Quoted(key) + ": a float that is not a number cannot be saved");
    }
    std::lock_guard lock(mutex_);
    WriteFailure failure;
    // A refused write falls through to the second Write, which by then goes to the copy, so the
    // value that met the failure is kept too. Once inMemory_ is set, later saves skip the file
    // entirely.
    if (!inMemory_) {
        if (Write(*db_, key, value, failure)) return;
        MoveToMemory(SaveDatabase::KindOf(failure.code), "cannot save key " + Quoted(key) + " in save store " + file_.string() + ": " + failure.message);
    }
    if (!Write(*db_, key, value, failure)) throw SaveError("cannot save key " + Quoted(key) + ": " + failure.message);
    Log::Error("save key " + Quoted(key) + " is not saved in " + file_.string() +
               ": it is kept in memory and lasts until the game closes");
}

#define QUILLON_SAVE_VALUE(T)                                            \
    template T SaveStore::Load<T>(std::string_view) const;               \
    template T SaveStore::Load<T>(std::string_view, const T&) const;     \
    template void SaveStore::Save<T>(std::string_view, const T&);
// The template bodies are visible only here, so each type must be instantiated here and declared
// in the header's matching list. A new type also needs a place in SaveValue, TypeName, Decode and
// Write.
QUILLON_SAVE_VALUE(int32_t)
QUILLON_SAVE_VALUE(float)
QUILLON_SAVE_VALUE(bool)
QUILLON_SAVE_VALUE(std::string)
QUILLON_SAVE_VALUE(SaveIntMap)
QUILLON_SAVE_VALUE(SaveBoolMap)
QUILLON_SAVE_VALUE(SaveIntList)
#undef QUILLON_SAVE_VALUE

}  // namespace Quillon::Platform
