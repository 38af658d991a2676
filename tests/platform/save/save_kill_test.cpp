// A process killed at any moment keeps what it saved: a child saves an increasing counter (and a
// table that holds the same number in every entry) and reports each committed value; it is
// killed with SIGKILL at random moments, and after every kill the store must be intact and hold
// the last reported value or a later one, with the table whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/save/save_store.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;

namespace {

constexpr int kKills = 200;
constexpr int kTableSize = 200;

SaveIntMap Table(int32_t value) {
    SaveIntMap table;
    for (int i = 0; i < kTableSize; ++i) table.emplace("state" + std::to_string(i), value);
    return table;
}

[[noreturn]] void SaveForever(const std::filesystem::path& folder, int report) {
    try {
        auto store = SaveStore::OpenInFolder(folder);
        for (int32_t next = store->Load<int32_t>("counter", 0) + 1;; ++next) {
            store->Save("counter", next);
            store->Save("table", Table(next));
            if (write(report, &next, sizeof next) != sizeof next) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(SaveStoreKillTest, EveryKillLeavesAnIntactStoreWithTheLastCommittedValue) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 8000);
    SCOPED_TRACE("seed " + std::to_string(seed));

    int32_t lastReported = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(dir.Path(), fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
        int32_t value;
        while (read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        close(fds[0]);

        // A child killed before it created the file leaves none.
        const auto file = dir.Path() / SaveStore::kFileName;
        if (std::filesystem::exists(file)) {
            ASSERT_EQ(IntegrityCheck(file), "ok") << "after kill " << kill;
        }
        auto store = SaveStore::OpenInFolder(dir.Path());
        const int32_t counter = store->Load<int32_t>("counter", 0);
        ASSERT_GE(counter, lastReported) << "after kill " << kill;
        // The counter is saved before the table, so the table may be one behind it.
        int32_t complete = counter;
        if (store->KeyExists("table")) {
            const SaveIntMap table = store->Load<SaveIntMap>("table");
            ASSERT_EQ(table.size(), size_t(kTableSize));
            complete = table.begin()->second;
            ASSERT_EQ(table, Table(complete)) << "a table is saved whole or not at all";
            ASSERT_GE(complete, lastReported) << "after kill " << kill;
            ASSERT_LE(complete, counter) << "after kill " << kill;
        }
        lastReported = complete;
    }
    EXPECT_GT(lastReported, 0) << "the children got to save";
}

}  // namespace
