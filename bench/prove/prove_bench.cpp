// `escape prove` on the sample rooms: the time a complete proof takes, with the state tables and
// situations it reached, the taps and scene loads it made, and its verdict.
#include <benchmark/benchmark.h>

#include <string>

#include "app/game/escape_prover.h"
#include "platform/core/log.h"
#include "tests/support/test_world.h"

namespace {

void Prove(benchmark::State& state, const std::string& room) {
    Quillon::Platform::Log::SetConsoleLevel(Quillon::Platform::LogLevel::Error);
    Quillon::Game::ProveResult last;
    for (auto _ : state) {
        Quillon::Testing::TempDir data;
        last = Quillon::Game::ProveEscape({ESCAPE_CONTENT_ROOT, data.Path(), room, 20000});
    }
    state.counters["states"] = last.states;
    state.counters["situations"] = last.situations;
    state.counters["taps"] = last.taps;
    state.counters["restarts"] = last.restarts;
    state.counters["folded"] = last.folded;
    state.counters["proven"] = last.complete && last.escapable && last.deadEnds.empty();
}

void BM_ProveGreenhouse(benchmark::State& state) { Prove(state, "greenhouse"); }
void BM_ProveStudy(benchmark::State& state) { Prove(state, "study"); }
void BM_ProveWorkshop(benchmark::State& state) { Prove(state, "workshop"); }
BENCHMARK(BM_ProveGreenhouse)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ProveStudy)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ProveWorkshop)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
