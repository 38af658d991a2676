// The save store on a real database in a temporary folder: round trips through a reopened file,
// missing and mistyped keys, damaged values and the store of the run.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>

#include "platform/core/log.h"
#include "platform/save/save_store.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;

namespace {

// Saves and loads through SaveStore on one database file per test, and checks the values, the
// exact error texts and the state left behind. Open gives a new store on that same file each time,
// so a value seen by a second store has been through the disk. WriteRaw and some tests go past the
// store with their own SQLite connection to plant rows or change the schema, which needs a store
// to have been opened first, since that creates the table. LoadError turns a failed load into its
// message for comparison.
class SaveStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir.Path() / SaveStore::kFileName; }
    std::unique_ptr<SaveStore> Open() { return SaveStore::OpenInFolder(dir.Path()); }

    // Writes a row behind the store's back, as a damaged or foreign file would hold it.
    void WriteRaw(const std::string& key, const std::string& type, const std::string& valueSql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
        // valueSql goes in unquoted as an SQL expression, so a case can choose the storage class
        // as well as the value: 'loud' is text, NULL is null and x'00' is a blob. OR REPLACE lets
        // case after case reuse the key k.
        const std::string sql = "INSERT OR REPLACE INTO save_values(key, type, value) VALUES('" + key + "', '" + type +
                                "', " + valueSql + ")";
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // error stays null when the statement succeeds, and sqlite3_free accepts null.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    template <class T>
    void ExpectRoundTrip(const std::string& key, const T& value) {
        // The temporary store is destroyed at the end of this statement, so the store opened next
        // must read the value from the file.
        Open()->Save(key, value);
        auto reopened = Open();
        ASSERT_TRUE(reopened->KeyExists(key));
        EXPECT_EQ(reopened->Load<T>(key), value) << key;
    }

    // Opens its own store, runs the load and gives back the error's message. A load that succeeds
    // gives a text that matches no expected message, so a missing error fails the comparison.
    // Exceptions not derived from SaveError pass through and fail the test.
    std::string LoadError(const std::function<void(SaveStore&)>& load) {
        auto store = Open();
        try {
            load(*store);
        } catch (const SaveError& e) {
            return e.what();
        }
        return "(no error)";
    }

    TempDir dir;
};

TEST_F(SaveStoreTest, EveryValueTypeRoundTripsThroughAReopenedFile) {
    ExpectRoundTrip<int32_t>("GEM_NUM", 42);
    ExpectRoundTrip<int32_t>("min", std::numeric_limits<int32_t>::min());
    ExpectRoundTrip<int32_t>("max", std::numeric_limits<int32_t>::max());
    // Floats are compared with ==, so they must come back exactly and not just nearly.
    ExpectRoundTrip<float>("BGMVolume", 0.35f);
    ExpectRoundTrip<float>("room1/PlayingTime", 1234.5678f);
    ExpectRoundTrip<bool>("Clear/room1", true);
    ExpectRoundTrip<bool>("DoSelectedLanguage", false);
    ExpectRoundTrip<std::string>("Version/room1", "1.0.3");
    ExpectRoundTrip<std::string>("empty", "");
    ExpectRoundTrip<std::string>("japanese", "脱出ゲーム\n二行目");
    // The values include a negative number and the largest int32_t, and one name has a character
    // of several bytes, so a length counted in characters would show up.
    ExpectRoundTrip<SaveIntMap>("room1/AllStates", {{"door", 1}, {"drawer", -7}, {"鍵", 2147483647}});
    ExpectRoundTrip<SaveIntMap>("emptyMap", {});
    // An empty name is a valid entry and must not be dropped or taken for the end of the map.
    ExpectRoundTrip<SaveBoolMap>("room1/ItemFirstGetStates", {{"key", true}, {"coin", false}, {"", true}});
    ExpectRoundTrip<SaveIntList>("room1/hintReleaseStates", {0, 1, 1, 0, -3});
    ExpectRoundTrip<SaveIntList>("emptyList", {});
}

TEST_F(SaveStoreTest, ASaveReplacesTheValueAndMayChangeItsType) {
    auto store = Open();
    store->Save("SEVolume", 0.5f);
    store->Save("SEVolume", 0.25f);
    EXPECT_EQ(store->Load<float>("SEVolume"), 0.25f);
    // A string literal is saved as a string, so the key changes from float to string and the old
    // type must go with the old value.
    store->Save("SEVolume", "loud");
    EXPECT_EQ(store->Load<std::string>("SEVolume"), "loud");
}

TEST_F(SaveStoreTest, MissingKeysAreErrorsOrTheDefault) {
    auto store = Open();
    EXPECT_FALSE(store->KeyExists("Clear/room1"));
    // The type to load follows from the default: false asks for a bool, and the literal on the
    // next line for a string. The braced list after them has no type of its own, so it is named.
    EXPECT_FALSE(store->Load("Clear/room1", false));
    EXPECT_EQ(store->Load("Version/room1", "noDownloaded"), "noDownloaded");
    EXPECT_EQ(store->Load<SaveIntList>("list", {1, 2}), (SaveIntList{1, 2}));
    EXPECT_FALSE(store->KeyExists("Clear/room1")) << "a default is not written";
    // LoadError opens a second store on the file while the first is still open.
    EXPECT_EQ(LoadError([](SaveStore& s) { s.Load<int32_t>("GEM_NUM"); }), "save key 'GEM_NUM' is missing (loading int)");
}

// One save and one load of the same key with different types, and the whole message expected from
// the load.
struct Mistyped {
    std::function<void(SaveStore&)> save;
    std::function<void(SaveStore&)> load;
    std::string message;
};

TEST_F(SaveStoreTest, LoadingAnotherTypeIsAnErrorNamingKeyAndBothTypes) {
    const std::vector<Mistyped> cases = {
        {[](SaveStore& s) { s.Save<int32_t>("k", 1); }, [](SaveStore& s) { s.Load<bool>("k"); },
         "save key 'k' holds a value of type int, not bool"},
        {[](SaveStore& s) { s.Save<bool>("k", true); }, [](SaveStore& s) { s.Load<int32_t>("k"); },
         "save key 'k' holds a value of type bool, not int"},
        {[](SaveStore& s) { s.Save<float>("k", 1); }, [](SaveStore& s) { s.Load<int32_t>("k"); },
         "save key 'k' holds a value of type float, not int"},
        {[](SaveStore& s) { s.Save<SaveIntMap>("k", {}); }, [](SaveStore& s) { s.Load<SaveBoolMap>("k"); },
         "save key 'k' holds a value of type map<string,int>, not map<string,bool>"},
        {[](SaveStore& s) { s.Save<SaveIntList>("k", {1}); }, [](SaveStore& s) { s.Load<SaveIntMap>("k"); },
         "save key 'k' holds a value of type list<int>, not map<string,int>"},
        {[](SaveStore& s) { s.Save<std::string>("k", "1"); }, [](SaveStore& s) { s.Load<int32_t>("k"); },
         "save key 'k' holds a value of type string, not int"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the k of the case before it, type included, and its store is closed
        // before LoadError opens another.
        c.save(*Open());
        EXPECT_EQ(LoadError(c.load), c.message);
    }
}

// A row as WriteRaw plants it: the type name, the value as an SQL expression, then the load to try
// and its full message.
struct Damaged {
    std::string type;
    std::string valueSql;
    std::function<void(SaveStore&)> load;
    std::string message;
};

TEST_F(SaveStoreTest, UnreadableValuesAreErrorsNamingKeyAndType) {
    Open();  // creates the table
    // The blobs begin with a count of four bytes, lowest byte first. The list row announces 2
    // numbers but only four bytes follow, enough for one, hence the length error. In the first map
    // row one entry gives its name a length of 5 with three bytes left, hence truncated. The row
    // '12' is text, and must be refused even though it looks like a number. 4294967296 is 2 to the
    // power 32, which SQLite can hold as an integer but int32_t cannot.
    const std::vector<Damaged> cases = {
        {"int", "'12'", [](SaveStore& s) { s.Load<int32_t>("k"); }, "save key 'k': the stored int is unreadable (not an integer)"},
        {"int", "4294967296", [](SaveStore& s) { s.Load<int32_t>("k"); },
         "save key 'k': the stored int is unreadable (out of the 32-bit range)"},
        {"bool", "2", [](SaveStore& s) { s.Load<bool>("k"); }, "save key 'k': the stored bool is unreadable (not 0 or 1)"},
        {"float", "NULL", [](SaveStore& s) { s.Load<float>("k"); },
         "save key 'k': the stored float is unreadable (not a number)"},
        {"string", "x'00'", [](SaveStore& s) { s.Load<std::string>("k"); }, "save key 'k': the stored string is unreadable (not text)"},
        {"list<int>", "x'0200000001000000'", [](SaveStore& s) { s.Load<SaveIntList>("k"); },
         "save key 'k': the stored list<int> is unreadable (length does not match its count)"},
        {"map<string,int>", "x'01000000050000006b6579'", [](SaveStore& s) { s.Load<SaveIntMap>("k"); },
         "save key 'k': the stored map<string,int> is unreadable (truncated)"},
        {"map<string,int>", "x'00000000ff'", [](SaveStore& s) { s.Load<SaveIntMap>("k"); },
         "save key 'k': the stored map<string,int> is unreadable (data after the last entry)"},
        {"map<string,int>", "x'02000000010000006101000000010000006102000000'", [](SaveStore& s) { s.Load<SaveIntMap>("k"); },
         "save key 'k': the stored map<string,int> is unreadable (repeated names)"},
        {"map<string,bool>", "x'01000000010000006107'", [](SaveStore& s) { s.Load<SaveBoolMap>("k"); },
         "save key 'k': the stored map<string,bool> is unreadable (a flag is not 0 or 1)"},
        {"map<string,bool>", "x'ffffffff'", [](SaveStore& s) { s.Load<SaveBoolMap>("k"); },
         "save key 'k': the stored map<string,bool> is unreadable (truncated)"},
        {"matrix", "1", [](SaveStore& s) { s.Load<int32_t>("k"); }, "save key 'k' holds a value of type matrix, not int"},
    };
    for (const auto& c : cases) {
        WriteRaw("k", c.type, c.valueSql);
        EXPECT_EQ(LoadError(c.load), c.message) << c.type << " " << c.valueSql;
    }
}

TEST_F(SaveStoreTest, ALoadWithADefaultLogsADamagedOrMistypedValueAndKeepsIt) {
    auto store = Open();
    store->Save<bool>("Clear/room1", true);
    // Starts after the save, so that the comparison with the complete log below sees only lines
    // from the two loads.
    LogCapture log;
    EXPECT_EQ(store->Load<float>("Clear/room1", 0.6f), 0.6f);
    EXPECT_EQ(store->Load("Clear/room1", "noDownloaded"), "noDownloaded");
    // Compares the whole log, so an extra or repeated line fails too.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "save key 'Clear/room1' holds a value of type bool, not float; using the default",
                               "save key 'Clear/room1' holds a value of type bool, not string; using the default"}));
    ASSERT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(store->Load<bool>("Clear/room1")) << "the stored value is left as it was";
    EXPECT_THROW(store->Load<float>("Clear/room1"), SaveValueError) << "without a default it is the caller's to handle";

    // Written by another connection while the store is open; the next load must see it, so it has
    // to read from the database.
    WriteRaw("BGMVolume", "float", "'loud'");
    EXPECT_EQ(store->Load<float>("BGMVolume", 0.6f), 0.6f);
    EXPECT_TRUE(log.Contains("save key 'BGMVolume': the stored float is unreadable (not a number); using the default"));
}

TEST_F(SaveStoreTest, ADatabaseThatCannotBeReadIsAReadErrorNotDamageEvenWithADefault) {
    auto store = Open();
    store->Save<float>("room1/PlayingTime", 100);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
    // Renaming the table makes the store's queries fail while the saved 100 stays in the file,
    // which separates a failed read from a damaged value.
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE save_values RENAME TO kept", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_THROW(store->KeyExists("room1/PlayingTime"), SaveReadError);
    EXPECT_THROW(store->Load<float>("room1/PlayingTime"), SaveReadError);
    // The default must not be returned here: a caller that took 0 for the playing time and saved
    // it could replace the 100 that still exists.
    EXPECT_THROW(store->Load<float>("room1/PlayingTime", 0.0f), SaveReadError);
    // The file no longer takes saves either: the run goes on in memory and the file stays as it is.
    EXPECT_NO_THROW(store->Save<float>("room1/PlayingTime", 0.0f));
    EXPECT_TRUE(store->KeepsSavesInMemory());
}

TEST_F(SaveStoreTest, TheDatabaseRunsInWriteAheadLogMode) {
    auto store = Open();
    store->Save<int32_t>("k", 1);
    // Checked while the store is open, because SQLite normally removes the -wal file when the last
    // connection closes.
    EXPECT_TRUE(std::filesystem::exists(File().string() + "-wal"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    // The statement has to be finalized first, as sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(SaveStoreTest, NotANumberIsRefusedInsteadOfStoredAsDamage) {
    auto store = Open();
    // SQLite stores a NaN as NULL, and a float row holding NULL is one of the unreadable values
    // above, so the save must fail before anything is written.
    EXPECT_THROW(store->Save("k", std::numeric_limits<float>::quiet_NaN()), SaveError);
    // The refused save leaves no row behind, not even an empty one.
    EXPECT_FALSE(store->KeyExists("k"));
}

}  // namespace
