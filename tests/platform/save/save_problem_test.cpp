// Save databases the game cannot use, each made for real: the store still opens, what it could
// read stays readable, nothing readable is overwritten, and the log and Problem() say what happened.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/files/file_bytes.h"
#include "platform/save/save_store.h"
#include "tests/support/save_faults.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using namespace Quillon::Testing;

namespace {

// Puts a saved folder into a faulty state, opens the store on it and compares the problem, the
// log, the loaded values and the bytes on disk with what is expected. A damaged file is moved
// aside and a fresh one takes its place; an unwritable or locked one is left alone while the run
// goes on in memory. Further tests let the fault begin after a good opening, or combine damage
// with a folder that cannot be written. The faults last as long as their handles, so the tests
// close the store, drop the handle and only then reopen. The short wait keeps the locked case from
// holding up the run.
constexpr SaveStoreOptions kShortWait{std::chrono::milliseconds(200)};

// One fault with the kind the store must report and a fragment that must occur in some log line;
// the full line also holds paths or process numbers that change from run to run.
struct FaultCase {
    SaveFault fault;
    SaveProblem::Kind kind;
    std::string logPart;
};

// Must equal what WriteSavedProgress stores under room1/AllStates, just as the 7 expected below
// must equal its GEM_NUM.
const SaveIntMap kSavedStates{{"door", 1}, {"drawer", 2}};

bool LogHas(const LogCapture& log, const std::string& part) {
    for (const std::string& line : log.Texts())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST(SaveProblem, EveryKindOfUnusableDatabaseOpensAndKeepsWhatCanBeRead) {
    const std::vector<FaultCase> cases = {
        {SaveFault::Truncated, SaveProblem::Kind::Damaged, "is damaged"},
        {SaveFault::Garbage, SaveProblem::Kind::Damaged, "is damaged"},
        {SaveFault::CorruptPage, SaveProblem::Kind::Damaged, "is damaged"},
        {SaveFault::ReadOnlyFolder, SaveProblem::Kind::Unwritable, "; the file cannot be written, so the game plays on a copy in memory of"},
        {SaveFault::DiskFull, SaveProblem::Kind::Unwritable, "; the file cannot be written, so the game plays on a copy in memory of"},
        {SaveFault::Locked, SaveProblem::Kind::Locked, "database is locked; save-holder (process "},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(Name(c.fault));
        TempDir dir;
        const auto file = dir.Path() / SaveStore::kFileName;
        WriteSavedProgress(dir.Path());
        // Declared after dir and before the store, so that an early return from a failed ASSERT
        // also closes the store first, then lifts the fault, then drops the folder.
        std::shared_ptr<void> fault = MakeSaveFault(c.fault, dir.Path());
        // Read after the fault is made and before the store opens, so the later comparisons are
        // with the file exactly as the store found it.
        const std::string faultyBytes = ReadFileText(file);
        const std::string faultyLog = ReadFileText(file.string() + "-wal");
        LogCapture log;
        auto store = SaveStore::OpenInFolder(dir.Path(), kShortWait);
        const std::optional<SaveProblem> problem = store->Problem();
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->kind, c.kind);
        EXPECT_TRUE(LogHas(log, c.logPart)) << ::testing::PrintToString(log.Texts());

        if (c.kind == SaveProblem::Kind::Damaged) {
            // Moved aside whole with its companions; a fresh store on disk goes on.
            EXPECT_EQ(problem->keptFile.parent_path(), dir.Path());
            // rfind with position 0 can match only at the start, so a result of 0 means the name
            // begins with this prefix; what follows it is left open.
            EXPECT_EQ(problem->keptFile.filename().string().rfind("save.db.damaged-", 0), 0u) << problem->keptFile;
            EXPECT_EQ(ReadFileText(problem->keptFile), faultyBytes);
            EXPECT_EQ(ReadFileText(problem->keptFile.string() + "-wal"), faultyLog);
            EXPECT_TRUE(LogHas(log, "it is kept as " + problem->keptFile.string()));
            EXPECT_FALSE(store->KeepsSavesInMemory());
            // The old progress had this key, so its absence shows that the store on disk is a new
            // one.
            EXPECT_FALSE(store->KeyExists("GEM_NUM"));
            store->Save<int32_t>("GEM_NUM", 8);
            // Closed before reopening, so that the 8 has to come from the file and not from this
            // store.
            store.reset();
            auto reopened = SaveStore::OpenInFolder(dir.Path(), kShortWait);
            EXPECT_FALSE(reopened->Problem().has_value());
            EXPECT_EQ(reopened->Load<int32_t>("GEM_NUM"), 8);
            continue;
        }
        if (c.kind == SaveProblem::Kind::Locked) {
            EXPECT_EQ(problem->holder, std::string(kLockHolderName) + " (process " + std::to_string(LockHolderPid(fault)) + ")");
        }
        // The run plays on a copy of what the file holds; its saves stay in memory, each logged.
        EXPECT_TRUE(store->KeepsSavesInMemory());
        EXPECT_EQ(store->Load<SaveIntMap>("room1/AllStates"), kSavedStates);
        EXPECT_EQ(store->Load<int32_t>("GEM_NUM"), 7);
        // 8 differs from the 7 on disk, which lets the checks after reopening tell a save kept in
        // memory from one that reached the file.
        store->Save<int32_t>("GEM_NUM", 8);
        EXPECT_EQ(store->Load<int32_t>("GEM_NUM"), 8);
        EXPECT_TRUE(LogHas(log, "save key 'GEM_NUM' is not saved in " + file.string() +
                                 ": it is kept in memory and lasts until the game closes"));
        store.reset();
        // The fault has to be gone before the reopening below, which expects a store without a
        // problem.
        fault.reset();
        EXPECT_EQ(ReadFileText(file), faultyBytes) << "the file is left as it was";
        auto reopened = SaveStore::OpenInFolder(dir.Path(), kShortWait);
        EXPECT_FALSE(reopened->Problem().has_value());
        EXPECT_EQ(reopened->Load<int32_t>("GEM_NUM"), 7) << "the progress on disk is not overwritten";
        EXPECT_EQ(reopened->Load<SaveIntMap>("room1/AllStates"), kSavedStates);
    }
}

TEST(SaveProblem, ASaveThatFailsLaterMovesTheRunToMemoryWithEverythingReadSoFar) {
    TempDir dir;
    WriteSavedProgress(dir.Path());
    auto store = SaveStore::OpenInFolder(dir.Path(), kShortWait);
    ASSERT_FALSE(store->Problem().has_value());
    // Starts after the clean opening, so the line count further down covers only the failing save
    // and what follows.
    LogCapture log;
    {
        // The disk is full only inside this block; the checks after it show that the store stays
        // in memory even when the fault has been lifted.
        std::shared_ptr<void> full = MakeSaveFault(SaveFault::DiskFull, dir.Path());
        EXPECT_NO_THROW(store->Save<int32_t>("GEM_NUM", 9));
    }
    ASSERT_TRUE(store->Problem().has_value());
    EXPECT_EQ(store->Problem()->kind, SaveProblem::Kind::Unwritable);
    EXPECT_TRUE(store->KeepsSavesInMemory());
    EXPECT_EQ(store->Load<int32_t>("GEM_NUM"), 9);
    EXPECT_EQ(store->Load<SaveIntMap>("room1/AllStates"), kSavedStates);
    EXPECT_TRUE(LogHas(log, "cannot save key 'GEM_NUM' in save store "));
    store->Save<int32_t>("GEM_NUM", 10);
    // The save of 9 gives two lines, the move to memory and its own, and the save of 10 gives the
    // third.
    EXPECT_EQ(log.Texts().size(), 3u) << "one line for the move, one per save: " << ::testing::PrintToString(log.Texts());
    store.reset();
    // Neither 9 nor 10 reached the file, so a new store finds the 7 from before.
    EXPECT_EQ(SaveStore::OpenInFolder(dir.Path())->Load<int32_t>("GEM_NUM"), 7);
}

TEST(SaveProblem, ADamagedFileThatCannotBeMovedStaysWhereItIs) {
    TempDir dir;
    WriteSavedProgress(dir.Path());
    // The handle is dropped at once, yet the garbage stays in the file, as the Damaged verdict
    // below requires.
    MakeSaveFault(SaveFault::Garbage, dir.Path());
    // Without its -wal file: a log that only SQLite could judge leaves the verdict open.
    std::filesystem::remove(dir.Path() / (std::string(SaveStore::kFileName) + "-wal"));
    const std::string bytes = ReadFileText(dir.Path() / SaveStore::kFileName);
    // Comes last of the preparations, because removing the -wal file above needs a folder that can
    // still be written.
    std::shared_ptr<void> readOnly = MakeSaveFault(SaveFault::ReadOnlyFolder, dir.Path());
    LogCapture log;
    auto store = SaveStore::OpenInFolder(dir.Path(), kShortWait);
    ASSERT_TRUE(store->Problem().has_value());
    EXPECT_EQ(store->Problem()->kind, SaveProblem::Kind::Damaged);
    // keptFile names the original path here, since the file was not renamed.
    EXPECT_EQ(store->Problem()->keptFile, dir.Path() / SaveStore::kFileName);
    EXPECT_TRUE(store->KeepsSavesInMemory());
    EXPECT_TRUE(LogHas(log, "it cannot be moved aside"));
    store->Save<int32_t>("GEM_NUM", 8);
    EXPECT_EQ(store->Load<int32_t>("GEM_NUM"), 8);
    store.reset();
    // The folder is made writable again only after the store is closed, so the store has no chance
    // to move or replace the file before the bytes are compared.
    readOnly.reset();
    EXPECT_EQ(ReadFileText(dir.Path() / SaveStore::kFileName), bytes);
}

}  // namespace
