// The whole sample-room walkthrough, headless on fixed 1/60 s steps without screenshots: how
// much CPU one play-through costs against the game time it simulates.
#include <benchmark/benchmark.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "app/game/walkthrough.h"
#include "platform/core/log.h"
#include "tests/support/test_world.h"

namespace {

class NullBuffer : public std::streambuf {
protected:
    // With no put area set, characters arrive here. Returning the character reports success, so
    // the stream stays good and keeps accepting output.
    int overflow(int c) override { return c; }
};

void BM_Walkthrough(benchmark::State& state) {
    Quillon::Platform::Log::SetConsoleLevel(Quillon::Platform::LogLevel::Error);
    std::ifstream in(ESCAPE_SAMPLE_WALKTHROUGH);
    std::stringstream text;
    text << in.rdbuf();
    // The script is read and parsed once, outside the timed loop.
    const Quillon::Game::Walkthrough walkthrough = Quillon::Game::ParseWalkthrough(text.str());
    NullBuffer nothing;
    std::ostream quiet(&nothing);
    Quillon::Game::WalkthroughResult last;
    for (auto _ : state) {
        // A new directory for each iteration keeps one play-through's files from reaching the
        // next; creating and removing it is part of the measured time.
        Quillon::Testing::TempDir data;
        last = Quillon::Game::RunWalkthrough(walkthrough, {ESCAPE_CONTENT_ROOT, data.Path(), data.Path(), false, {}}, quiet);
    }
    if (last.failed > 0) state.SkipWithError("the walkthrough failed");
    state.counters["frames"] = last.frames;
    // Steps are 1/60 s, so 3600 frames count as 60 seconds.
    state.counters["game_seconds"] = last.frames / 60.0;
}
BENCHMARK(BM_Walkthrough)->Unit(benchmark::kMillisecond);

}  // namespace
