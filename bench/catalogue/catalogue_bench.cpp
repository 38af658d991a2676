// Reading the stored catalogue: LoadJson over an N-room "game_info.json" in the data folder, with
// titles in all six languages as real catalogues carry them, next to simdjson's on-demand reader
// filling the same records from the same file in the same run (`simdjson_ms`, `ratio_to_simdjson`).
#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <chrono>
#include <ctime>

#include "bench/thread_cpu_clock.h"
#include "home/object/room_list_file_operator.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Home::Scripts::RoomListFileOperator;

namespace {

using Quillon::Bench::ThreadCpuClock;

// Builds the text from the room count alone, so one count gives the same bytes on each call. The
// flags follow the index: of 100 rooms, 15 are new (0, 7, up to 98), 20 are popular, and rooms 0
// and 50 carry the "T" status.
std::string Catalogue(int rooms) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < rooms; ++i) {
        const std::string n = std::to_string(i);
        // dump() writes the line break in Name_JP as an escape, which a reader has to undo, and
        // leaves the non-ASCII letters as plain UTF-8.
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

// The peer: the records filled straight from simdjson's on-demand reader, without our checks.
Quillon::Home::Scripts::Object::GameInfo SimdjsonPeer(const std::filesystem::path& file) {
    using Quillon::Home::Scripts::Object::GameInfo;
    using Quillon::Home::Scripts::Object::RoomStatus;
    // Kept between calls so that its buffers are reused. A parser serves one document at a time,
    // which holds here because doc ends with each call.
    static simdjson::ondemand::parser parser;
    // simdjson may read a little past the end of its input, hence the padded load. text has to
    // outlive doc, which walks over it in place. The load is inside the timed call, so the peer
    // pays for reading the file too.
    const simdjson::padded_string text = simdjson::padded_string::load(file.string());
    simdjson::ondemand::document doc = parser.iterate(text);
    GameInfo info;
    // The reader moves forward, so fields are taken in file order and sorted out by key.
    // nlohmann::json writes keys alphabetically, AndroidVersion before GameVersion, so the order
    // written in Catalogue is not the order met here.
    for (auto field : doc.get_object()) {
        const std::string_view key = field.unescaped_key();
        if (key == "GameVersion") info.GameVersion = std::string_view(field.value());
        else if (key == "AndroidVersion") info.AndroidVersion = std::string_view(field.value());
        else if (key == "IOSVersion") info.IOSVersion = std::string_view(field.value());
        else if (key == "DoDisplayNotify") info.DoDisplayNotify = bool(field.value());
        else if (key == "RoomStatuses")
            for (auto item : field.value().get_array()) {
                RoomStatus& r = info.RoomStatuses.emplace_back();
                for (auto f : item.get_object()) {
                    const std::string_view k = f.unescaped_key();
                    auto v = f.value();
                    if (k == "Id") r.Id = std::string_view(v);
                    else if (k == "Version") r.Version = std::string_view(v);
                    else if (k == "SortId") r.SortId = static_cast<int32_t>(int64_t(v));
                    else if (k == "Name_EN") r.Name_EN = std::string_view(v);
                    else if (k == "Name_JP") r.Name_JP = std::string_view(v);
                    else if (k == "Name_KO") r.Name_KO = std::string_view(v);
                    else if (k == "Name_PO") r.Name_PO = std::string_view(v);
                    else if (k == "Name_SP") r.Name_SP = std::string_view(v);
                    else if (k == "Name_HI") r.Name_HI = std::string_view(v);
                    else if (k == "IconName") r.IconName = std::string_view(v);
                    else if (k == "Value") r.Value = static_cast<int32_t>(int64_t(v));
                    else if (k == "SaleValue") r.SaleValue = static_cast<int32_t>(int64_t(v));
                    else if (k == "IsNew") r.IsNew = bool(v);
                    else if (k == "IsPopular") r.IsPopular = bool(v);
                    else if (k == "Difficulty") r.Difficulty = static_cast<float>(double(v));
                    else if (k == "ReleaseStatus") r.ReleaseStatus = std::string_view(v);
                    else if (k == "ReleaseDate") r.ReleaseDate = std::string_view(v);
                }
            }
    }
    return info;
}

// Each pass runs both readers in turn and sums their times apart. The benchmark's own time column
// covers the two together, so only the counters separate them.
void BM_LoadJson(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    Quillon::Testing::TestWorld run;
    const std::filesystem::path folder = run.dataDir.Path();
    const std::string text = Catalogue(static_cast<int>(state.range(0)));
    // The unnamed stream is flushed and closed at the end of this statement, so the file is
    // complete before the first read.
    std::ofstream(folder / "game_info.json", std::ios::binary) << text;
    using Clock = ThreadCpuClock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto info = RoomListFileOperator::LoadJson();
        benchmark::DoNotOptimize(info.RoomStatuses.data());
        // One reading ends our span and starts the peer's. info and peer are freed at the end of
        // the pass, after t2, so freeing the records counts for neither.
        const auto t1 = Clock::now();
        auto peer = SimdjsonPeer(folder / "game_info.json");
        benchmark::DoNotOptimize(peer.RoomStatuses.data());
        const auto t2 = Clock::now();
        // Only the number of rooms is compared, not their contents.
        if (peer.RoomStatuses.size() != info.RoomStatuses.size()) state.SkipWithError("the peer read other rooms");
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
    state.counters["simdjson_ms"] = std::chrono::duration<double, std::milli>(theirs).count() / n;
    // Ratio of the summed times: 30 ms against 20 ms gives 1.5, and a value below 1 means LoadJson
    // took less. The floor of one tick prevents a division by zero.
    state.counters["ratio_to_simdjson"] = static_cast<double>(ours.count()) / static_cast<double>(std::max<Clock::rep>(1, theirs.count()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadJson)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
