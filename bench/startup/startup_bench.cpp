// Start-up and memory of the window build next to the least an SDL2 program needs for the same
// first frame (minimal_window: the same 540x960 window, the same fonts), both run in turn in the
// same benchmark, offscreen:
//   BM_ColdStart: `escape play --room study --frames 1` (start to the first presented frame, and
//   out) against the minimal program's one frame; `ratio_to_minimal` is the ratio of the times.
//   BM_PeakMemory: the peak resident size over 600 frames of each; `ratio_to_minimal` is theirs.
// On a busy machine the processor time of each (`cpu_ratio`) varies less than the wall time.
// ESCAPE_STARTUP_PROGRAM=<escape of another build> measures that build instead, for a before and
// after in one run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/text_renderer.h"

extern char** environ;

namespace {

struct Run {
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
};

// Runs a program to its end; its time and its peak resident size.
Run RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
    const auto cpu = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return {std::chrono::duration<double>(end - start).count(), cpu(usage.ru_utime) + cpu(usage.ru_stime), usage.ru_maxrss / 1024.0};
}

std::vector<std::string> Escape(int frames) {
    const char* other = std::getenv("ESCAPE_STARTUP_PROGRAM");
    return {other && *other ? other : ESCAPE_PROGRAM, "play", "--content", ESCAPE_CONTENT_ROOT "/app", "--room", "study", "--frames", std::to_string(frames),
            "--data-dir", "/tmp/escape-startup-bench"};
}

std::vector<std::string> Minimal(int frames) {
    std::vector<std::string> args{ESCAPE_MINIMAL_PROGRAM, std::to_string(frames)};
    for (const auto& face : Quillon::Platform::FindFontChain(Quillon::Platform::DefaultFontFolders(ESCAPE_CONTENT_ROOT "/app")))
        args.push_back(face.file.string() + ":" + std::to_string(face.index));
    return args;
}

void Compare(benchmark::State& state, int frames, bool memory) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto escape = Escape(frames), minimal = Minimal(frames);
    RunProgram(escape);  // the files and libraries read once, as on a machine that ran it before
    RunProgram(minimal);
    double ours = 0, theirs = 0, oursCpu = 0, theirsCpu = 0;
    for (auto _ : state) {
        const Run a = RunProgram(escape), b = RunProgram(minimal);
        ours += memory ? a.peakMiB : a.seconds;
        theirs += memory ? b.peakMiB : b.seconds;
        oursCpu += a.cpuSeconds;
        theirsCpu += b.cpuSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[memory ? "ours_MiB" : "ours_ms"] = (memory ? 1 : 1000) * ours / n;
    state.counters[memory ? "minimal_MiB" : "minimal_ms"] = (memory ? 1 : 1000) * theirs / n;
    state.counters["ratio_to_minimal"] = ours / theirs;
    state.counters["cpu_ratio"] = oursCpu / theirsCpu;
}

void BM_ColdStart(benchmark::State& state) { Compare(state, 1, false); }
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PeakMemory(benchmark::State& state) { Compare(state, 600, true); }
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
