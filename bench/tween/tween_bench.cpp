// Tween figures: one frame of many running tweens.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/tween/tweens.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;

namespace {

// Endless yoyo moves, as the looping loading and title animations are.
void BM_TweenTick(benchmark::State& state) {
    Quillon::Testing::TestWorld run;
    World& world = run.world;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.CreateObject("O" + std::to_string(i));
        Tweens::MoveLocal(o.transform(), {10, 20, 0}, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetLink(o);
    }
    world.Tick(1.0 / 60);
    for (auto _ : state) world.Tick(1.0 / 60);
    state.counters["tweens"] = static_cast<double>(TweenEngine::Current().ActiveCount());
}
BENCHMARK(BM_TweenTick)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same moves each inside a sequence linked to its object, the way show and hide settings
// build them (two timeline nodes per tween).
void BM_SequenceTick(benchmark::State& state) {
    Quillon::Testing::TestWorld run;
    World& world = run.world;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.CreateObject("O" + std::to_string(i));
        Sequence(world)
            .Append(Tweens::MoveLocal(o.transform(), {10, 20, 0}, 1.0f).SetEase(Ease::InOutSine))
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(o);
    }
    world.Tick(1.0 / 60);
    for (auto _ : state) world.Tick(1.0 / 60);
    state.counters["sequences"] = static_cast<double>(TweenEngine::Current().ActiveCount());
}
BENCHMARK(BM_SequenceTick)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
