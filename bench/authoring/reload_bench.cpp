// Hot reload as an author meets it: the wall time from saving a file of the sample room's sources
// to the first frame drawn with the reloaded scene, the view and the states back in place. The
// time holds the watcher's wait for the editor's save to settle, the content tool's rebuild and
// validation in its own process, and the scene's load and drawing. Each iteration saves one more
// edit of the same file; the room's first full rebuild is done before the timing starts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/game/game_session.h"
#include "app/game/room_reloader.h"
#include "platform/core/log.h"
#include "platform/files/file_bytes.h"
#include "platform/render/offscreen_picture.h"
#include "platform/save/save_store.h"
#include "tests/support/test_world.h"
#include "tests/support/watched_room.h"

namespace {

using namespace Quillon::Game;
using namespace Quillon::Platform;
namespace fs = std::filesystem;

struct EditKind {
    const char* file;    // in the room's sources
    const char* anchor;  // the edit goes in after this text
    std::string (*edit)(int n);
};

const EditKind kEdits[] = {
    {"Sprites/Views/north.svg", "<svg ", [](int n) { return "data-edit=\"" + std::to_string(n) + "\" "; }},
    {"Prefabs/Views/North.json", "\"name\": \"Door\",", [](int n) { return "\n   \"tag\": \"Edit" + std::to_string(n) + "\","; }},
    {"Scripts/radio.lua", "local radio = {}\n", [](int n) { return "-- edit " + std::to_string(n) + "\n"; }},
    {"Localisation/English.json", "\"Need a hint?", [](int n) { return std::string(n % 2, '!'); }},
};

void BM_EditToReloadedFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    const EditKind& kind = kEdits[state.range(0)];
    Quillon::Testing::TempDir dir;
    const auto [sources, staging, played] = Quillon::Testing::CopyRoomForWatching(dir.Path(), ESCAPE_BUILT_CONTENT, "study");

    SessionOptions options{ESCAPE_BUILT_CONTENT, dir.Path() / "data", "study", "study/Scenes/Main", ""};
    options.builtRooms = played.parent_path();
    GameSession session(options);
    HeadlessHost& host = session.host();
    SaveStore::Current().Save("study/doWatchHowto", true);
    if (!session.Start()) {
        state.SkipWithError("the room does not start");
        return;
    }
    OffscreenPicture picture(540, 960, fs::path(ESCAPE_BUILT_CONTENT) / "app");
    RoomReloader reloader(host.world(), host.content(), "study", played, WatchFolder(sources),
                          ContentToolRebuilder({sources, played, staging, ESCAPE_CONTENT_TOOL}));
    host.world().AddFrameStep(FrameStep::Pointer, [&reloader] { reloader.Poll(); });
    // As the window runs: a frame, then the rest of a 1/60 s period asleep.
    auto frame = [&] {
        host.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    while (reloader.Rebuilds() < 1) frame();
    host.Seconds(1);
    picture.Draw(host.world());

    const fs::path file = sources / kind.file;
    const std::string original = ReadFileText(file);
    const size_t at = original.find(kind.anchor) + std::string(kind.anchor).size();
    int n = 0;
    for (auto _ : state) {
        const int reloads = reloader.Reloads();
        std::string edited = original;
        edited.insert(at, kind.edit(++n));
        const auto start = std::chrono::steady_clock::now();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << edited;
        const auto giveUp = start + std::chrono::seconds(30);
        while (reloader.Reloads() == reloads && std::chrono::steady_clock::now() < giveUp) frame();
        // The frame that puts the scene in place and brings the view back, then its picture.
        host.Frames(1);
        picture.Draw(host.world());
        const auto end = std::chrono::steady_clock::now();
        if (reloader.Reloads() == reloads || !reloader.Faults().empty()) {
            state.SkipWithError("the edit was not reloaded");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        host.Seconds(1);  // the loading panel's fade, between edits
    }
    state.SetLabel(kind.file);
}
BENCHMARK(BM_EditToReloadedFrame)->DenseRange(0, 3)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
