// The game started on a save database it cannot use, each kind made for real: it starts, keeps
// what could be read, logs what happened, and the dialog tells the player once per run.
#include <gtest/gtest.h>

#include "app/game/game_session.h"
#include "platform/core/log.h"
#include "platform/files/file_bytes.h"
#include "platform/host/headless_host.h"
#include "platform/save/save_store.h"
#include "platform/scene2d/components2d.h"
#include "tests/support/save_faults.h"
#include "tests/support/test_world.h"

using namespace Quillon;
using Platform::SaveProblem;
using Platform::SaveStore;
using Testing::SaveFault;

namespace {

constexpr const char* kDialog = "SaveProblemCanvas";
constexpr const char* kMessage = "SaveProblemCanvas/Body/Message";
constexpr const char* kOk = "SaveProblemCanvas/Body/CloseButton";

// Looks through the roots of both the active and the persistent scene, so a dialog is found in
// either one. The result is a count rather than a yes or no, so a second copy shows up as 2 and a
// closed dialog as 0.
int CountRoots(const Platform::World& world, const std::string& name) {
    int count = 0;
    for (const Platform::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
        for (const auto& root : scene->roots) count += root->Name() == name ? 1 : 0;
    return count;
}

bool LogHas(const Platform::LogCapture& log, const std::string& part) {
    for (const std::string& line : log.Texts())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

struct StartCase {
    SaveFault fault;
    SaveProblem::Kind kind;
    // The English message, "xxx" standing for the kept file's name or the lock's holder.
    std::string message;
};

TEST(SaveProblemAtStart, TheGameStartsOnAnUnusableDatabaseAndTellsThePlayerOnce) {
    const std::string damaged = "Your saved progress could not be read. It has been kept as xxx, and a new save has been started.";
    const std::string unwritable =
        "Progress cannot be saved on this device right now: the storage is full or read-only. You can keep playing, but new "
        "progress will be lost when the game closes.";
    const std::string locked =
        "Your saved progress is in use by another program: xxx. You can keep playing, but new progress will be lost when the "
        "game closes.";
    // Three ways of ruining the file lead to one kind and one text, two ways of blocking writes to
    // another, and the lock has its own.
    const std::vector<StartCase> cases = {
        {SaveFault::Truncated, SaveProblem::Kind::Damaged, damaged},
        {SaveFault::Garbage, SaveProblem::Kind::Damaged, damaged},
        {SaveFault::CorruptPage, SaveProblem::Kind::Damaged, damaged},
        {SaveFault::ReadOnlyFolder, SaveProblem::Kind::Unwritable, unwritable},
        {SaveFault::DiskFull, SaveProblem::Kind::Unwritable, unwritable},
        {SaveFault::Locked, SaveProblem::Kind::Locked, locked},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(Testing::Name(c.fault));
        Testing::TempDir data;
        const auto file = data.Path() / SaveStore::kFileName;
        // Progress is written first and spoiled afterwards, so each case has something to keep;
        // the checks below expect GEM_NUM to be 7 in it.
        Testing::WriteSavedProgress(data.Path());
        // The handle keeps the fault in force while the session runs and is let go only after the
        // session has gone.
        std::shared_ptr<void> fault = Testing::MakeSaveFault(c.fault, data.Path());
        const std::string faultyBytes = Platform::ReadFileText(file);
        Platform::LogCapture log;
        std::string placeholder;
        {
            Game::SessionOptions options;
            options.contentRoot = ESCAPE_BUILT_CONTENT;
            options.dataDir = data.Path();
            options.scene = "Start";
            Game::GameSession session(options);
            ASSERT_TRUE(session.Start());
            session.host().Frames(90);
            Platform::World& world = session.host().world();

            const std::optional<SaveProblem> problem = SaveStore::Current().Problem();
            ASSERT_TRUE(problem.has_value());
            EXPECT_EQ(problem->kind, c.kind);
            // A damaged file is set aside under a new name and play begins on a new save. In the
            // other cases the file stays put and a copy in memory is used, so its values can still
            // be loaded.
            if (c.kind == SaveProblem::Kind::Damaged) {
                placeholder = problem->keptFile.filename().string();
                EXPECT_EQ(Platform::ReadFileText(problem->keptFile), faultyBytes) << "kept whole";
                EXPECT_TRUE(LogHas(log, "it is kept as " + problem->keptFile.string()));
            } else {
                placeholder = problem->holder;
                EXPECT_EQ(SaveStore::Current().Load<int32_t>("GEM_NUM"), 7) << "what the file holds is played on";
                EXPECT_TRUE(LogHas(log, "so the game plays on a copy in memory of"));
            }
            if (c.kind == SaveProblem::Kind::Locked) {
                EXPECT_EQ(placeholder, std::string(Testing::kLockHolderName) + " (process " +
                                           std::to_string(Testing::LockHolderPid(fault)) + ")");
            }

            ASSERT_EQ(CountRoots(world, kDialog), 1);
            const auto* message = Platform::FindObjectByPath(world, kMessage);
            ASSERT_NE(message, nullptr);
            std::string expected = c.message;
            // Only the damaged and locked texts hold the marker: "in use by another program: xxx."
            // gets the holder in place of its three letters. The unwritable text has none and is
            // compared as it stands.
            if (const size_t at = expected.find("xxx"); at != std::string::npos) expected.replace(at, 3, placeholder);
            EXPECT_EQ(message->GetComponent<Platform::TextLabel>()->text, expected);

            session.host().Tap(kOk);
            session.host().Frames(60);
            EXPECT_EQ(CountRoots(world, kDialog), 0) << "closed by its button";
            // A further save after the dialog is closed tries to provoke a second one. For an
            // unwritable or locked file it cannot reach the disk, which the log records, while a
            // damaged file has already been replaced by a usable save.
            SaveStore::Current().Save<int32_t>("GEM_NUM", 9);
            session.host().Frames(10);
            EXPECT_EQ(CountRoots(world, kDialog), 0) << "told once per run";
            if (c.kind != SaveProblem::Kind::Damaged) {
                EXPECT_TRUE(LogHas(log, "save key 'GEM_NUM' is not saved in " + file.string()));
            }
            session.Quit();
        }
        // The fault is lifted before the file is read and opened again, so what follows tests the
        // file and not the fault.
        fault.reset();
        if (c.kind != SaveProblem::Kind::Damaged) {
            EXPECT_EQ(Platform::ReadFileText(file), faultyBytes) << "the file is left as it was";
            // The 9 saved during the run went to the copy in memory, so a newly opened store must
            // still give 7.
            EXPECT_EQ(SaveStore::OpenInFolder(data.Path())->Load<int32_t>("GEM_NUM"), 7) << "the progress on disk is not overwritten";
        }
    }
}

TEST(SaveProblemAtStart, ASaveThatFailsLaterOpensTheDialogThen) {
    Testing::TempDir data;
    Testing::WriteSavedProgress(data.Path());
    Game::SessionOptions options;
    options.contentRoot = ESCAPE_BUILT_CONTENT;
    options.dataDir = data.Path();
    options.scene = "Start";
    Game::GameSession session(options);
    ASSERT_TRUE(session.Start());
    session.host().Frames(30);
    Platform::World& world = session.host().world();
    EXPECT_EQ(CountRoots(world, kDialog), 0) << "a usable store says nothing";
    {
        // The disk is full just for this block: the save is made inside it and the fault ends with
        // the handle, yet the dialog must still appear in the frames after.
        std::shared_ptr<void> full = Testing::MakeSaveFault(SaveFault::DiskFull, data.Path());
        SaveStore::Current().Save<int32_t>("GEM_NUM", 9);
    }
    session.host().Frames(30);
    ASSERT_EQ(CountRoots(world, kDialog), 1);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with those words.
    EXPECT_EQ(Platform::FindObjectByPath(world, kMessage)->GetComponent<Platform::TextLabel>()->text.rfind("Progress cannot be saved", 0), 0u);
    EXPECT_EQ(SaveStore::Current().Load<int32_t>("GEM_NUM"), 9) << "the run keeps the value";
    session.Quit();
}

}  // namespace
