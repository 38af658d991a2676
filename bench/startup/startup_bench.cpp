// Start-up and memory of the window build next to the least an SDL2 program needs for the same
// first frame (minimal_window: the same 540x960 window, the same fonts), both run in turn in the
// same benchmark, offscreen:
//   BM_ColdStart: `escape play --room study --frames 1` against the minimal program's one frame.
//   `ratio_to_minimal` is the ratio of the times from starting the program to its first frame
//   presented (each reports that moment through first_present.cpp), `cpu_ratio` that of the
//   processor time used by then; `exit_ratio` and `exit_cpu_ratio` are the same to the end of the
//   process, teardown included. `ours_ms` and `minimal_ms` are the times to the first frame.
//   BM_PeakMemory: the peak resident size over 600 frames of each; `ratio_to_minimal` is theirs.
// Ratios are medians of the ratios of each pair of runs, which a busy machine sways less than
// the times themselves; on such a machine the processor times vary less than the wall times.
// ESCAPE_STARTUP_PROGRAM=<escape of another build> measures that build instead, for a before and
// after in one run, and ESCAPE_STARTUP_CONTENT=<its build folder's content> plays that build's
// own content.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/text_renderer.h"

extern char** environ;

namespace {

// The descriptor the programs report their first presented frame on.
constexpr int kReportFd = 3;

struct Run {
    double seconds = 0;             // to the end of the process
    double cpuSeconds = 0;
    double presentSeconds = 0;      // to the first frame presented
    double presentCpuSeconds = 0;
    double peakMiB = 0;
};

// The environment of the programs: ours, with the first-present probe loaded into them.
std::vector<std::string> ProbedEnvironment() {
    std::vector<std::string> env;
    std::string preload = ESCAPE_FIRST_PRESENT_PROBE;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("LD_PRELOAD="))
            preload += ":" + entry.substr(11);
        else if (!entry.starts_with("ESCAPE_FIRST_PRESENT_FD="))
            env.push_back(entry);
    }
    env.push_back("LD_PRELOAD=" + preload);
    env.push_back("ESCAPE_FIRST_PRESENT_FD=" + std::to_string(kReportFd));
    return env;
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// Runs a program to its end; its times and its peak resident size.
Run RunProgram(const std::vector<std::string>& args) {
    static const std::vector<std::string> env = ProbedEnvironment();
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the first-frame report");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, report[1], kReportFd);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    if (spawned != 0) {
        close(report[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    std::string line;
    char buffer[128];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) != 0;)
        if (n > 0) line.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR) break;
    close(report[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
    long long presentNs = 0, presentCpuNs = 0;
    if (!(std::istringstream(line) >> presentNs >> presentCpuNs)) throw std::runtime_error(args[0] + " presented no frame");
    const auto cpu = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    const double startNs = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count());
    return {std::chrono::duration<double>(end - start).count(), cpu(usage.ru_utime) + cpu(usage.ru_stime),
            (static_cast<double>(presentNs) - startNs) / 1e9, static_cast<double>(presentCpuNs) / 1e9, usage.ru_maxrss / 1024.0};
}

std::string ContentRoot() {
    const char* other = std::getenv("ESCAPE_STARTUP_CONTENT");
    return other && *other ? other : ESCAPE_CONTENT_ROOT;
}

std::vector<std::string> Escape(int frames) {
    const char* other = std::getenv("ESCAPE_STARTUP_PROGRAM");
    return {other && *other ? other : ESCAPE_PROGRAM, "play", "--content", ContentRoot() + "/app", "--room", "study", "--frames", std::to_string(frames),
            "--data-dir", "/tmp/escape-startup-bench"};
}

std::vector<std::string> Minimal(int frames) {
    std::vector<std::string> args{ESCAPE_MINIMAL_PROGRAM, std::to_string(frames)};
    for (const auto& face : Quillon::Platform::FindFontChain(Quillon::Platform::DefaultFontFolders(ContentRoot() + "/app")))
        args.push_back(face.file.string() + ":" + std::to_string(face.index));
    return args;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Both programs in turn, a pair per iteration: their first frames, or their peak memory.
void Compare(benchmark::State& state, int frames, bool memory) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto escape = Escape(frames), minimal = Minimal(frames);
    RunProgram(escape);  // the files and libraries read once, as on a machine that ran it before
    RunProgram(minimal);
    std::vector<double> ours, theirs, ratio, cpuRatio, exitRatio, exitCpuRatio;
    for (auto _ : state) {
        const Run a = RunProgram(escape), b = RunProgram(minimal);
        ours.push_back(memory ? a.peakMiB : a.presentSeconds * 1000);
        theirs.push_back(memory ? b.peakMiB : b.presentSeconds * 1000);
        ratio.push_back(ours.back() / theirs.back());
        cpuRatio.push_back(memory ? a.cpuSeconds / b.cpuSeconds : a.presentCpuSeconds / b.presentCpuSeconds);
        exitRatio.push_back(a.seconds / b.seconds);
        exitCpuRatio.push_back(a.cpuSeconds / b.cpuSeconds);
    }
    state.counters[memory ? "ours_MiB" : "ours_ms"] = Median(ours);
    state.counters[memory ? "minimal_MiB" : "minimal_ms"] = Median(theirs);
    state.counters["ratio_to_minimal"] = Median(ratio);
    state.counters["cpu_ratio"] = Median(cpuRatio);
    if (!memory) {
        state.counters["exit_ratio"] = Median(exitRatio);
        state.counters["exit_cpu_ratio"] = Median(exitCpuRatio);
    }
}

void BM_ColdStart(benchmark::State& state) { Compare(state, 1, false); }
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PeakMemory(benchmark::State& state) { Compare(state, 600, true); }
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
