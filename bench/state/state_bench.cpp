// Room state figures: one notifying write to a key that many objects watch, and the start of the
// store over a saved room of many states.
#include <benchmark/benchmark.h>

#include <vector>

#include <nlohmann/json.hpp>

#include <string>

#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/state/notify_dictionary.h"
#include "common/escape_room/state/register_state.h"
#include "common/escape_room/state/state_manager.h"
#include "platform/content/content_loader.h"
#include "platform/core/world.h"
#include "platform/save/save_store.h"
#include "tests/support/test_world.h"

using namespace Quillon::Common::Scripts::EscapeRoom;
using Quillon::Platform::SaveBoolMap;
using Quillon::Platform::SaveIntMap;

namespace {

// Measures what one write costs with state.range(0) observers on one key. The table, its entry and
// the registrations are set up before the timing loop, so only the writes are timed.
void BM_NotifyWrite(benchmark::State& state) {
    Tool::NotifyDictionary<std::string, int> table;
    table.Add("IsOpenDrawerOfTheStudyDesk", 0);
    int sum = 0;
    // The handles returned by RegistCallback are kept until the run ends, alongside the table they
    // came from.
    std::vector<Tool::NotifyDictionary<std::string, int>::NotifyDisposer> handles;
    for (int i = 0; i < state.range(0); ++i)
        handles.push_back(table.RegistCallback("IsOpenDrawerOfTheStudyDesk", [&sum](int v) { sum += v; }));
    int value = 0;
    for (auto _ : state) {
        // The lowest bit of the counter alternates 1, 0, 1, 0, starting from the stored 0, so each
        // write changes the value and none repeats the one before it.
        table["IsOpenDrawerOfTheStudyDesk"] = ++value & 1;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_NotifyWrite)->Arg(100);

// Measures loading a scene whose only object is a StateManager, with the saved values already in
// the store.
void BM_StateManagerStart(benchmark::State& state) {
    State::RegisterStateComponents();
    Quillon::Testing::TestWorld run;
    Quillon::Platform::SaveStore* store = run.save;
    // The room id matches the "bench/" prefix of the keys saved below.
    Quillon::GameManager::PlayingRoomId = "bench";

    const int stateCount = static_cast<int>(state.range(0));
    constexpr int kItems = 100;
    nlohmann::json names = nlohmann::json::array(), items = nlohmann::json::array();
    SaveIntMap savedStates;
    SaveBoolMap savedItems;
    for (int i = 0; i < stateCount; ++i) {
        const std::string name = "IsGetOrnamentPieceNumber" + std::to_string(i);
        names.push_back(name);
        // Values cycle through 0, 1 and 2; with 1000 states that gives 334 zeros, 333 ones and 333
        // twos.
        savedStates[name] = i % 3;
    }
    for (int i = 0; i < kItems; ++i) {
        const std::string name = "OrnamentPiece" + std::to_string(i);
        items.push_back(name);
        savedItems[name] = i % 2 == 0;
    }
    store->Save("bench/AllStates", savedStates);
    store->Save("bench/ItemFirstGetStates", savedItems);

    // The last list uses names[0] and names[1], so the benchmark argument has to be at least 2.
    const nlohmann::json scene = {
        {"objects",
         {{{"name", "StateManager"},
           {"components",
            {{{"type", "StateManager"}, {"stateNameList", names}, {"itemNameList", items},
              {"analyticsClearMysteryStateNameList", {names[0], names[1]}}}}}}}}};
    // Both scenes are prepared once, which keeps JSON parsing out of the measured time.
    const auto main = Quillon::Platform::ParseScene(scene.dump(), "bench/Scenes/Main.json");
    const Quillon::Platform::ScenePrototype empty{"Empty", {}};

    Quillon::Platform::World& world = run.world;
    for (auto _ : state) {
        world.LoadSceneNow(main);
        benchmark::DoNotOptimize(State::StateManager::Instance());
        // The swap to the empty scene is off the clock; it makes the next iteration load the room
        // again.
        state.PauseTiming();
        world.LoadSceneNow(empty);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StateManagerStart)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
