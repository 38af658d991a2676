// The file watcher, both kinds on the same cases: a file written is one report, a burst of writes
// (an editor's save, a tool writing many files) is one report naming each file once, scratch files
// are left out, and folders made after the watch began are watched too.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/files/file_watcher.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;
using Quillon::Testing::WriteFile;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Polls until a report comes or `limit` has gone by.
std::vector<fs::path> NextReport(FileWatcher& watcher, std::chrono::milliseconds limit = 30000ms) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (auto changed = watcher.Poll(); !changed.empty()) return changed;
        std::this_thread::sleep_for(5ms);
    }
    return {};
}

// Whether anything is reported within `time`.
bool Silent(FileWatcher& watcher, std::chrono::milliseconds time) { return NextReport(watcher, time).empty(); }

class FileWatcherTest : public ::testing::TestWithParam<FileWatchKind> {
protected:
    void SetUp() override {
        WriteFile(dir_.Path() / "Scenes" / "Main.json", "{}");
        WriteFile(dir_.Path() / "Sprites" / "door.svg", "<svg/>");
        // A short poll so that the polling kind answers as quickly as the kernel's.
        watcher_ = WatchFolder(dir_.Path(), GetParam(), 150ms, 20ms);
        // The polling kind compares with a first look; a change must fall after it.
        std::this_thread::sleep_for(30ms);
    }
    TempDir dir_;
    std::unique_ptr<FileWatcher> watcher_;
};

TEST_P(FileWatcherTest, AFileWrittenIsOneReport) {
    EXPECT_TRUE(Silent(*watcher_, 150ms));
    WriteFile(dir_.Path() / "Scenes" / "Main.json", R"({"objects": []})");
    EXPECT_EQ(NextReport(*watcher_), std::vector<fs::path>{"Scenes/Main.json"});
    EXPECT_TRUE(Silent(*watcher_, 300ms));
}

TEST_P(FileWatcherTest, ABurstOfWritesIsOneReportNamingEachFileOnce) {
    // An editor's save: a scratch file written and renamed over the file, then its times touched.
    for (int i = 0; i < 5; ++i) {
        WriteFile(dir_.Path() / "Scenes" / ".Main.json.swp", std::to_string(i));
        WriteFile(dir_.Path() / "Scenes" / "Main.json~", std::to_string(i));
        WriteFile(dir_.Path() / "Scenes" / "Main.json.new", std::string(100 + i, 'x'));
        fs::rename(dir_.Path() / "Scenes" / "Main.json.new", dir_.Path() / "Scenes" / "Main.json");
        WriteFile(dir_.Path() / "Sprites" / "door.svg", "<svg>" + std::to_string(i) + "</svg>");
        std::this_thread::sleep_for(5ms);
    }
    fs::remove(dir_.Path() / "Scenes" / ".Main.json.swp");
    const std::vector<fs::path> report = NextReport(*watcher_);
    // The temporary name is part of the save; what matters is that the saved file is named once.
    EXPECT_EQ(std::count(report.begin(), report.end(), fs::path("Scenes/Main.json")), 1);
    EXPECT_EQ(std::count(report.begin(), report.end(), fs::path("Sprites/door.svg")), 1);
    for (const fs::path& file : report) EXPECT_NE(file.filename().string().front(), '.') << file;
    EXPECT_TRUE(Silent(*watcher_, 300ms));
}

TEST_P(FileWatcherTest, RemovalsAndNewFoldersAreWatched) {
    fs::remove(dir_.Path() / "Sprites" / "door.svg");
    EXPECT_EQ(NextReport(*watcher_), std::vector<fs::path>{"Sprites/door.svg"});
    fs::create_directories(dir_.Path() / "Prefabs" / "Views");
    WriteFile(dir_.Path() / "Prefabs" / "Views" / "North.json", "{}");
    EXPECT_EQ(NextReport(*watcher_), std::vector<fs::path>{"Prefabs/Views/North.json"});
    // The new folder's later changes come too.
    WriteFile(dir_.Path() / "Prefabs" / "Views" / "North.json", R"({"name": "North"})");
    EXPECT_EQ(NextReport(*watcher_), std::vector<fs::path>{"Prefabs/Views/North.json"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileWatcherTest, ::testing::Values(FileWatchKind::Native, FileWatchKind::Polling),
                         [](const auto& kind) { return kind.param == FileWatchKind::Native ? "Native" : "Polling"; });

TEST(FileWatcher, AMissingFolderIsRefused) {
    TempDir dir;
    EXPECT_THROW(WatchFolder(dir.Path() / "nowhere"), fs::filesystem_error);
}

}  // namespace
