/*
 * Answers HTTP GET requests with the files below one folder, read from disk block by block while
 * the client takes them. Bind() fixes the address and has to come before Listen(), which holds its
 * thread until Stop(). Start() does both, with a thread of the server's own that Stop() joins.
 */
#include "app/content_tool/content_server.h"

#include <httplib.h>

#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/content/content_store.h"

namespace Quillon::ContentTool {
namespace fs = std::filesystem;

struct ContentServer::Impl {
    fs::path folder;
    httplib::Server server;
    std::string host = "127.0.0.1";
    int port = 0;
    std::thread thread;

    void Handle(const httplib::Request& request, httplib::Response& response) {
        const std::string relative = request.path.size() > 1 ? request.path.substr(1) : "";
        std::error_code ec;
        const fs::path file = folder / relative;
        // The address is tested before the disk is asked about it: joining the folder with an
        // absolute path would drop the folder, as "//x" leaves "/x" here.
        if (!Platform::ContentStore::IsSafeAddress(relative) || !fs::is_regular_file(file, ec)) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        const auto size = static_cast<size_t>(fs::file_size(file, ec));
        // The provider below runs after Handle() has returned, so it shares ownership of the open
        // stream.
        auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
        const char* type = file.extension() == ".json" ? "application/json" : "application/octet-stream";
        // httplib asks for the ranges the request names; an absent Range header is one range.
        response.set_content_provider(size, type, [in](size_t offset, size_t length, httplib::DataSink& sink) {
            static thread_local std::vector<char> block(1 << 20);
            in->seekg(static_cast<std::streamoff>(offset));
            // One call sends at most a block of 1 MiB, and httplib calls again for the rest: 2.5
            // MiB takes three calls.
            const size_t take = std::min(length, block.size());
            in->read(block.data(), static_cast<std::streamsize>(take));
            const auto got = static_cast<size_t>(in->gcount());
            return got > 0 && sink.write(block.data(), got);
        });
    }
};

ContentServer::ContentServer(fs::path folder) : impl_(std::make_unique<Impl>()) {
    if (!fs::is_directory(folder)) throw std::runtime_error(folder.string() + ": not a folder");
    impl_->folder = std::move(folder);
    impl_->server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { impl_->Handle(req, res); });
}

ContentServer::~ContentServer() { Stop(); }

int ContentServer::Bind(const std::string& host, int port) {
    impl_->host = host;
    // Both ways of binding end in a port number or -1, so one test covers their failures.
    impl_->port = port == 0 ? impl_->server.bind_to_any_port(host) : (impl_->server.bind_to_port(host, port) ? port : -1);
    if (impl_->port <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    return impl_->port;
}

void ContentServer::Listen() { impl_->server.listen_after_bind(); }

int ContentServer::Start() {
    const int port = Bind("127.0.0.1", 0);
    // The port is bound already, so a failure to bind has thrown on the caller's thread, not on
    // this one.
    impl_->thread = std::thread([this] { Listen(); });
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
}

void ContentServer::Stop() {
    impl_->server.stop();
    // A joinable std::thread would end the program when destroyed, and after a plain Bind() there
    // is none to join.
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string ContentServer::BaseUrl() const { return "http://" + impl_->host + ":" + std::to_string(impl_->port); }

}  // namespace Quillon::ContentTool
