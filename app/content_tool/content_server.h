// `escape-content serve`: a plain static-file HTTP server over a content server folder
// (cpp-httplib), with range requests so interrupted downloads resume. It has no logic of its own,
// so what works against it works against any static web host or CDN. Files stream from disk.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Quillon::ContentTool {

class ContentServer {
public:
    explicit ContentServer(std::filesystem::path folder);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds `host`:`port` (port 0: any free one) and returns the port. Throws std::runtime_error.
    int Bind(const std::string& host, int port);
    // Serves until Stop() (from another thread or a signal handler's thread).
    void Listen();
    // Bind on 127.0.0.1 and serve on a thread of the server's own (tests and benchmarks).
    int Start();
    void Stop();
    std::string BaseUrl() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace Quillon::ContentTool
