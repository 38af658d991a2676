// HTTP GET for the game: requests run on the client's own thread (libcurl's multi interface, so
// several transfers run side by side), so a frame never waits on the network, and each result is
// handed back on the main thread in step 1 of a frame, completing the request's Future. "http",
// "https" (certificate and host verified) and "file" addresses are accepted (the client reads
// these itself, so a game served from a folder never loads libcurl); a redirect may lead only to
// http or https. Bodies arrive in memory, or, for large files, straight into a file that
// a later request resumes with a range request.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/run_service.h"
#include "platform/core/task.h"
#include "platform/core/world.h"

namespace Quillon::Platform {

struct HttpResult {
    // A complete response arrived (for http, with a status below 400) without a connection,
    // protocol or data error. A file read completely counts as a response.
    bool succeeded = false;
    long statusCode = 0;  // 0 without an HTTP response
    std::string body;     // the bytes as received, also for a failed request
    std::string error;    // why the request failed; empty on success
};

// A body written to a file. The file's current length is where the transfer resumes (a range
// request; a server that ignores the range sends the whole body and the file starts over).
struct FileDownload {
    std::string url;
    std::filesystem::path file;
    // The body may hold at most this many bytes in all (resumed part included): the transfer
    // stops at that size, not after, and fails.
    int64_t maxBytes = std::numeric_limits<int64_t>::max();
    double connectTimeoutSeconds = 10;
    // A transfer slower than this for `lowSpeedSeconds` (a stalled or trickling server) fails.
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 15;
    // Called on the main thread, in step 1 of a frame and at most once a frame, with the bytes
    // in the file so far; the last call comes before the result.
    std::function<void(int64_t)> onProgress;
};

class HttpClient : public RunService<HttpClient> {
public:
    static constexpr const char* kNoCurrent = "no HTTP client is running";
    static constexpr double kDefaultTimeoutSeconds = 10;

    // Results are posted to `world`.
    explicit HttpClient(World& world);
    // Stops the thread; requests still running are dropped and their futures never complete.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Current() is the client of the run (installed by the run that owns it,
    // platform/host/run_builder.h); it throws std::logic_error while there is none.

    // `timeoutSeconds` covers the whole request, connection included. Main thread only.
    Future<HttpResult> Get(const std::string& url, double timeoutSeconds = kDefaultTimeoutSeconds);
    // Writes the body into `request.file`; the result's body stays empty. No overall timeout: a
    // large file takes as long as it takes while it keeps moving. Main thread only.
    Future<HttpResult> Download(const FileDownload& request);

    // Caps every request's timeout, so a test can meet a slow server without waiting the full
    // timeout the game asks for.
    void SetTimeoutLimit(double seconds) { timeoutLimit_ = seconds; }
    double TimeoutLimit() const { return timeoutLimit_; }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    double timeoutLimit_ = std::numeric_limits<double>::infinity();
};

}  // namespace Quillon::Platform
