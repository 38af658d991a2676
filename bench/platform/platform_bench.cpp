// The save store and the analytics sender on real files in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "common/extension/analytics_handler.h"
#include "platform/analytics/local_analytics.h"
#include "platform/save/save_store.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;

namespace {

class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the unique ending over the six X's in place, so it needs a writable
        // buffer, and pattern then holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "escape-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        // With the error_code overload a failed removal is ignored; an exception leaving the
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A room state table of `n` entries with names like the authored ones.
SaveIntMap StateTable(int64_t n) {
    SaveIntMap table;
    for (int64_t i = 0; i < n; ++i) table.emplace("room_state_" + std::to_string(i), static_cast<int32_t>(i % 3));
    return table;
}

void BM_SaveIntMap(benchmark::State& state) {
    TempFolder folder;
    // Declared after folder, so the store is destroyed first and the folder removed only
    // afterwards.
    auto store = SaveStore::OpenInFolder(folder.Path());
    SaveIntMap table = StateTable(state.range(0));
    int32_t round = 0;
    for (auto _ : state) {
        // begin() needs at least one entry, which Arg(1000) gives. One value changes, yet the
        // whole table is handed to Save.
        table.begin()->second = ++round;  // a real change each time
        store->Save("room/AllStates", table);
    }
}
BENCHMARK(BM_SaveIntMap)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LoadIntMap(benchmark::State& state) {
    TempFolder folder;
    auto store = SaveStore::OpenInFolder(folder.Path());
    // Saved once, before the loop, through the same store that loads it, so opening the store is
    // not part of the figure.
    store->Save("room/AllStates", StateTable(state.range(0)));
    for (auto _ : state) {
        SaveIntMap loaded = store->Load<SaveIntMap>("room/AllStates");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadIntMap)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SendCustomEvent(benchmark::State& state) {
    Quillon::Testing::TestWorld run;
    // The event's parameters are built anew in each pass, so that work counts in the time.
    for (auto _ : state)
        AnalyticsHandler::SendCustomEvent("clearMystery", {{"roomId", "study"}, {"stateName", "drawer_opened"}}, false);
}
BENCHMARK(BM_SendCustomEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
