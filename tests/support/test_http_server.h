// A real HTTP server on 127.0.0.1 for tests: serves canned replies per path on a free port (range
// requests included), can answer slowly, trickle the body or drop the connection in the middle of
// it, and counts requests.
#pragma once

#include <memory>
#include <string>

namespace Quillon::Testing {

class TestHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        double delaySeconds = 0;    // wait before answering (cut short when the server stops)
        bool closeMidBody = false;  // announce the whole body, send half, close the connection
        std::string location;       // Location header, for redirects
        int trickleBytesPerSecond = 0;  // > 0: the body goes out a few bytes at a time
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Thread-safe; a path without a reply answers 404.
    void Serve(const std::string& path, Reply reply);
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    int RequestCount(const std::string& path) const;
    // The Range header of the last request for `path` ("" without one).
    std::string LastRange(const std::string& path) const;
    // Closes the port: requests to BaseUrl() are refused from now on.
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace Quillon::Testing
