// Cold start of the window build to the home screen, offscreen: each iteration starts the app in
// a new process (home_start_probe) on a data folder where the player has chosen a language and
// the catalogue's icons are already cached, and stops at the first drawn frame of the home screen
// listing kRooms rooms. Reported: the median time from the process start to that frame (aim:
// under 150 ms) and the peak resident size at that screen (aim: under 80 MiB). The content server
// is the embedded default (a folder), or, for BM_HomeColdStartServed/<ms>, the content server the
// tests use (HTTP on 127.0.0.1) answering each request after <ms> milliseconds, as a phone's
// network would: there the home screen's fetches one after another show.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/save/save_store.h"
#include "tests/support/served_content.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kRooms = 50;

struct Start {
    double ms = 0;
    double peakMiB = 0;
};

// A catalogue of kRooms rooms, some new, some popular, every one released and with an icon.
std::string Catalogue() {
    nlohmann::json rooms = nlohmann::json::array();
    for (int i = 1; i <= kRooms; ++i) {
        const std::string id = "room" + std::to_string(i);
        rooms.push_back({{"Id", id}, {"Version", "1"}, {"SortId", i}, {"Name_EN", "Room " + std::to_string(i)}, {"Name_JP", id},
                         {"IconName", "study/Icon"}, {"IsNew", i % 5 == 0}, {"IsPopular", i % 7 == 0}, {"Difficulty", 1 + (i % 9) * 0.5},
                         {"ReleaseStatus", ""}, {"ReleaseDate", "2026-01-01"}});
    }
    return nlohmann::json{{"GameVersion", "1"}, {"AndroidVersion", "1.0.0"}, {"IOSVersion", "1.0.0"}, {"DoDisplayNotify", false}, {"RoomStatuses", rooms}}.dump();
}

// The built content server with the big catalogue in place of the sample one (a folder, or at
// `serverUrl`), the settings that name it, and a data folder past the first start.
struct Setup {
    fs::path root = fs::temp_directory_path() / "escape-home-start-bench";
    fs::path server = root / "server", settings = root / "settings.json", data = root / "data";

    explicit Setup(const std::string& serverUrl = "") {
        fs::remove_all(root);
        fs::create_directories(server);
        for (const auto& entry : fs::directory_iterator(ESCAPE_CONTENT_ROOT "/server"))
            if (entry.path().filename() != "game_info.json") fs::create_symlink(fs::absolute(entry.path()), server / entry.path().filename());
        std::ofstream(server / "game_info.json") << Catalogue();
        std::ifstream in(ESCAPE_CONTENT_ROOT "/app/settings.json");
        nlohmann::json s = nlohmann::json::parse(in);
        s["contentServerUrl"] = serverUrl.empty() ? "file://" + server.string() : serverUrl;
        std::ofstream(settings) << s.dump(2);
        auto save = Quillon::Platform::SaveStore::OpenInFolder(data);
        save->Save("DoSelectedLanguage", true);
        save->Save("SelectedLanguage", std::string("English"));
    }
    ~Setup() { fs::remove_all(root); }
};

Start RunProbe(const Setup& setup) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::vector<std::string> args{ESCAPE_HOME_PROBE, std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                                        ESCAPE_CONTENT_ROOT "/app", setup.settings.string(), setup.data.string(), std::to_string(kRooms)};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) throw std::runtime_error("cannot start the probe");
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Start start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.find("home-start: ") == std::string::npos ||
        std::sscanf(text.c_str() + text.find("home-start: "), "home-start: %lf %lf", &start.ms, &start.peakMiB) != 2)
        throw std::runtime_error("the probe did not reach the home screen");
    return start;
}

void Measure(benchmark::State& state, const Setup& setup) {
    RunProbe(setup);  // fetches the catalogue and caches the icons, as an earlier run did
    std::vector<double> ms, mib;
    for (auto _ : state) {
        const Start s = RunProbe(setup);
        state.SetIterationTime(s.ms / 1000.0);
        ms.push_back(s.ms);
        mib.push_back(s.peakMiB);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["peak_MiB"] = *std::max_element(mib.begin(), mib.end());
}

void BM_HomeColdStart(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Measure(state, Setup());
}
BENCHMARK(BM_HomeColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_HomeColdStartServed(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Quillon::Testing::ServedContent served(ESCAPE_CONTENT_ROOT);
    const Setup setup(served.server.BaseUrl());
    const std::string catalogue = Catalogue();
    served.Serve([&](const std::string& file, Quillon::Testing::ServedContent::Reply& reply) {
        if (file == "game_info.json") reply.body = catalogue;
        reply.delaySeconds = static_cast<double>(state.range(0)) / 1000;
    });
    Measure(state, setup);
}
BENCHMARK(BM_HomeColdStartServed)->Arg(0)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
