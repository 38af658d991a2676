/*
 * Runs an HTTP server on its own thread and answers GET requests from a table of replies keyed by
 * path. Tests fill the table and read the request records from their own threads, so one mutex
 * guards both sides. Slow replies wait on a condition variable instead of sleeping, which lets a
 * stop cut them short.
 */
#include "tests/support/test_http_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Quillon::Testing {

struct TestHttpServer::Impl {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    // Guards `stopping` and the three maps. `port` needs no lock: it is set before the listening
    // thread starts and does not change afterwards.
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::map<std::string, Reply> replies;
    std::map<std::string, int> counts;
    std::map<std::string, std::string> ranges;

    void Handle(const httplib::Request& request, httplib::Response& response) {
        Reply reply;
        {
            std::unique_lock lock(mutex);
            // Recorded before the lookup, so requests that end in 404 count too, and before the
            // delay, so a test can see a request that is still waiting.
            ++counts[request.path];
            ranges[request.path] = request.get_header_value("Range");
            auto it = replies.find(request.path);
            if (it == replies.end()) {
                response.status = 404;
                response.set_content("not found", "text/plain");
                return;
            }
            // Copied, because the wait below releases the mutex and the table entry may be
            // replaced meanwhile.
            reply = it->second;
            if (reply.delaySeconds > 0)
                stopped.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds), [this] { return stopping; });
        }
        // A range request answered with the whole reply's success is a partial answer.
        response.status = reply.status == 200 && !request.ranges.empty() ? 206 : reply.status;
        if (!reply.location.empty()) response.set_header("Location", reply.location);
        if (reply.closeMidBody) {
            // The provider runs after this function has returned, so it shares ownership of the
            // body rather than referring to the local reply.
            auto body = std::make_shared<std::string>(reply.body);
            response.set_content_provider(body->size(), reply.contentType, [body](size_t, size_t, httplib::DataSink& sink) {
                sink.write(body->data(), body->size() / 2);
                return false;  // abort: the client sees the connection end early
            });
            return;
        }
        if (reply.trickleBytesPerSecond > 0) {
            auto body = std::make_shared<std::string>(reply.body);
            const int rate = reply.trickleBytesPerSecond;
            response.set_content_provider(body->size(), reply.contentType, [this, body, rate](size_t offset, size_t, httplib::DataSink& sink) {
                // Ten pieces a second: a rate of 1000 sends 100 bytes every 100 ms. The minimum of
                // one byte keeps rates below 10 moving, so a rate of 5 really sends about 10 bytes
                // a second.
                const size_t piece = std::max(1, rate / 10);
                std::unique_lock lock(mutex);
                if (stopped.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping; })) return false;
                // The write may block on a slow client, so the mutex is released first.
                lock.unlock();
                return sink.write(body->data() + offset, std::min(piece, body->size() - offset));
            });
            return;
        }
        response.set_content(reply.body, reply.contentType.c_str());
    }
};

TestHttpServer::TestHttpServer() : impl_(std::make_unique<Impl>()) {
    impl_->server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { impl_->Handle(req, res); });
    // Binding comes before the thread starts, so the port is known, or the failure thrown, in the
    // constructor.
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("the test HTTP server could not bind a port");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() { Stop(); }

// Can be called again, as the destructor does: once joined, the thread is no longer joinable. The
// flag is set and the waiters woken before the join, which would otherwise last until pending
// delays ran out.
void TestHttpServer::Stop() {
    if (!impl_->thread.joinable()) return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    impl_->thread.join();
}

void TestHttpServer::Serve(const std::string& path, Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->replies[path] = std::move(reply);
}

std::string TestHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

int TestHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->counts.find(path);
    return it == impl_->counts.end() ? 0 : it->second;
}

// A later request without the header overwrites the stored value with an empty string, so empty
// can also mean that the path was never requested.
std::string TestHttpServer::LastRange(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->ranges.find(path);
    return it == impl_->ranges.end() ? std::string() : it->second;
}

}  // namespace Quillon::Testing
