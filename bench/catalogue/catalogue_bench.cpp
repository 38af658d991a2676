// Reading the stored catalogue: LoadJson over an N-room "game_info.json" in the data folder, with
// titles in all six languages as real catalogues carry them.
#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "home/object/room_list_file_operator.h"
#include "platform/device/headless_device.h"

using namespace Quillon::Platform;
using Quillon::Home::Scripts::RoomListFileOperator;

namespace {

std::string Catalogue(int rooms) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < rooms; ++i) {
        const std::string n = std::to_string(i);
        list.push_back({{"Id", "room" + n}, {"Version", "3"}, {"SortId", i}, {"Name_EN", "Escape from the Study " + n},
                        {"Name_JP", "書斎からの脱出\n" + n}, {"Name_KO", "서재 탈출 " + n}, {"Name_PO", "Fuga do Escritório " + n},
                        {"Name_SP", "Escape del Estudio " + n}, {"Name_HI", "अध्ययन कक्ष से बचो " + n}, {"IconName", "room" + n + "/Icon"},
                        {"Value", 3}, {"SaleValue", 1}, {"IsNew", i % 7 == 0}, {"IsPopular", i % 5 == 0}, {"Difficulty", 2.5},
                        {"ReleaseStatus", i % 50 == 0 ? "T" : ""}, {"ReleaseDate", "2025-06-01 10:00:00"}});
    }
    return nlohmann::json{{"GameVersion", "12"}, {"AndroidVersion", "1.0.2"}, {"IOSVersion", "1.0.2"}, {"DoDisplayNotify", false},
                          {"RoomStatuses", list}}
        .dump();
}

void BM_LoadJson(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    const auto folder = std::filesystem::temp_directory_path() / ("catalogue-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    HeadlessDevice device(folder);
    device.MakeCurrent();
    const std::string text = Catalogue(static_cast<int>(state.range(0)));
    std::ofstream(folder / "game_info.json", std::ios::binary) << text;
    for (auto _ : state) {
        auto info = RoomListFileOperator::LoadJson();
        benchmark::DoNotOptimize(info.RoomStatuses.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadJson)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
