// Remote content against the standard tools, side by side in one run over the same 50 MiB file:
// downloading a bundle from a local `escape-content serve` server (our HTTP client's file download,
// the transfer the remote-content service runs) against the `curl` command-line tool, and
// checking a bundle's SHA-256 against `sha256sum`. Compare the bytes_per_second columns.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/content_tool/content_server.h"
#include "platform/core/world.h"
#include "platform/http/http_client.h"
#include "platform/remote/content_crypto.h"

extern char** environ;

using namespace Quillon::Platform;
using Quillon::ContentTool::ContentServer;

namespace {

constexpr int64_t kBundleBytes = int64_t{50} << 20;

// One folder, one bundle of incompressible bytes and one server for the whole run.
struct Fixture {
    std::filesystem::path folder;
    std::filesystem::path bundle;
    std::unique_ptr<ContentServer> server;

    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "escape-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        folder = pattern;
        std::filesystem::create_directories(folder / "server");
        bundle = folder / "server" / "room-media.zip";
        std::ofstream out(bundle, std::ios::binary);
        std::mt19937_64 random(17);
        std::vector<uint64_t> block(1 << 17);
        for (int64_t written = 0; written < kBundleBytes; written += static_cast<int64_t>(block.size() * sizeof(uint64_t))) {
            for (auto& v : block) v = random();
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * sizeof(uint64_t)));
        }
        out.close();
        server = std::make_unique<ContentServer>(folder / "server");
        server->Start();
    }
    ~Fixture() {
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string Url() const { return server->BaseUrl() + "/room-media.zip"; }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Runs a tool to completion with its output discarded; throws when it fails.
void RunTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) throw std::runtime_error(args[0] + " could not be started");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
}

void BM_DownloadBundle_HttpClient(benchmark::State& state) {
    Fixture& f = Shared();
    World world;
    HttpClient http(world);
    const auto part = f.folder / "ours.part";
    for (auto _ : state) {
        std::filesystem::remove(part);
        FileDownload request;
        request.url = f.Url();
        request.file = part;
        request.maxBytes = kBundleBytes;
        Future<HttpResult> done = http.Download(request);
        // Frames go on meanwhile (a short sleep stands for the rest of a frame's work) and the
        // result arrives in one, as in the game.
        while (!done.IsDone()) {
            world.Tick(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (!done.Value().succeeded) state.SkipWithError(done.Value().error.c_str());
    }
    state.SetBytesProcessed(state.iterations() * kBundleBytes);
}
BENCHMARK(BM_DownloadBundle_HttpClient)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DownloadBundle_CurlTool(benchmark::State& state) {
    Fixture& f = Shared();
    const auto out = f.folder / "curl.out";
    for (auto _ : state) {
        std::filesystem::remove(out);
        RunTool({"curl", "--silent", "--fail", "--output", out.string(), f.Url()});
    }
    state.SetBytesProcessed(state.iterations() * kBundleBytes);
}
BENCHMARK(BM_DownloadBundle_CurlTool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VerifyBundle_Sha256(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(Sha256OfFile(f.bundle));
    state.SetBytesProcessed(state.iterations() * kBundleBytes);
}
BENCHMARK(BM_VerifyBundle_Sha256)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VerifyBundle_Sha256sumTool(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) RunTool({"sha256sum", f.bundle.string()});
    state.SetBytesProcessed(state.iterations() * kBundleBytes);
}
BENCHMARK(BM_VerifyBundle_Sha256sumTool)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
