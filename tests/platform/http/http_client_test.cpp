// HTTP GET against a real server on 127.0.0.1 and the file system: bodies, HTTP errors, timeouts,
// broken connections, refused redirects, results that arrive on the main thread without a frame
// ever waiting for them, and downloads into files that stop at their cap.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/http/file_url.h"
#include "platform/http/http_client.h"
#include "tests/support/test_http_server.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TestHttpServer;
using Quillon::Testing::TestWorld;
using Quillon::Testing::WriteFile;

namespace {

using Reply = TestHttpServer::Reply;
// Fields not set here keep the defaults of Reply; tests change them afterwards, such as
// closeMidBody and location.
Reply Body(std::string body, int status = 200) {
    Reply r;
    r.body = std::move(body);
    r.status = status;
    return r;
}
// For tests that need a request still open while something else is checked.
Reply Slow(std::string body, double seconds) {
    Reply r = Body(std::move(body));
    r.delaySeconds = seconds;
    return r;
}

class HttpClientTest : public ::testing::Test {
protected:
    // Steps frames until the result arrives (at most 30 s of wall time).
    HttpResult Await(const Future<HttpResult>& f) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!f.IsDone() && std::chrono::steady_clock::now() < end) {
            // Results are delivered by frames, so the wait has to step the world; sleeping alone
            // would never finish it.
            t.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one. The empty result below then lets the test go on
        // without reading a value that never came.
        EXPECT_TRUE(f.IsDone()) << "no result within 30 s";
        return f.IsDone() ? f.Value() : HttpResult{};
    }

    TestWorld t;
    TestHttpServer server;
    // Declared after the world it is built on. Members are destroyed in reverse order, so the
    // client goes first.
    HttpClient http{t.world};
};

TEST_F(HttpClientTest, ABodyArrivesWholeOnTheMainThreadInALaterFrame) {
    // The length is given because the text holds a zero byte: 7 characters of JSON, the zero, 0xff
    // and the 5 of " tail" make 14. Without it the string would end after the JSON.
    const std::string bytes("{\"a\":1}\0\xff tail", 14);
    server.Serve("/game_info.json", Body(bytes));
    Future<HttpResult> f = http.Get(server.BaseUrl() + "/game_info.json");
    // No frame has run yet, so even a reply that is already in must not show.
    EXPECT_FALSE(f.IsDone()) << "never completed inside the call";
    const HttpResult r = Await(f);
    EXPECT_TRUE(r.succeeded) << r.error;
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_EQ(r.body, bytes);
    EXPECT_EQ(r.error, "");
}

TEST_F(HttpClientTest, FailuresCarryTheirErrorText) {
    server.Serve("/missing", Body("gone", 404));
    server.Serve("/broken", Body("oops", 500));
    Reply cut = Body(std::string(4000, 'x'));
    // The status line arrives before the connection breaks, so this case ends with status 200 and
    // still fails. Callers must look at `succeeded`, not at the status alone.
    cut.closeMidBody = true;
    server.Serve("/cut", cut);
    Reply toFile = Body("", 302);
    // The redirect must not lead to a local file; the result keeps the 302 of the reply that asked
    // for it.
    toFile.location = "file:///etc/hostname";
    server.Serve("/to-file", toFile);
    // Only the start of the error is compared, so a message may go on with details. The status is
    // 0 where no HTTP reply was received, as for the ftp address.
    struct Case {
        std::string url;
        std::string errorStart;
        long status;
    };
    for (const Case& c : {Case{server.BaseUrl() + "/missing", "HTTP/1.1 404 Not Found", 404},
                          Case{server.BaseUrl() + "/broken", "HTTP/1.1 500 Internal Server Error", 500},
                          Case{server.BaseUrl() + "/cut", "transfer closed with", 200},
                          Case{server.BaseUrl() + "/to-file", "Protocol \"file\" not supported", 302},
                          Case{"ftp://127.0.0.1/x", "Protocol \"ftp\" not supported", 0}}) {
        const HttpResult r = Await(http.Get(c.url));
        EXPECT_FALSE(r.succeeded) << c.url;
        EXPECT_EQ(r.statusCode, c.status) << c.url;
        EXPECT_EQ(r.error.substr(0, c.errorStart.size()), c.errorStart) << c.url << ": " << r.error;
    }
}

TEST_F(HttpClientTest, ARefusedConnectionIsAnError) {
    std::string url;
    {
        TestHttpServer gone;
        // The address outlives its server, which stops at the end of this block.
        url = gone.BaseUrl() + "/x";
    }
    const HttpResult r = Await(http.Get(url));
    EXPECT_FALSE(r.succeeded);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpClientTest, ASlowServerTimesOutWhileFramesKeepRunning) {
    server.Serve("/slow", Slow("late", 30));  // cut short when the test ends
    http.SetTimeoutLimit(0.2);
    const auto start = std::chrono::steady_clock::now();
    Future<HttpResult> f = http.Get(server.BaseUrl() + "/slow");  // asks for 10 s, capped at 0.2 s
    const int64_t before = t.world.FrameCount();
    const HttpResult r = Await(f);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r.succeeded);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    // Far above the 0.2 s limit to allow for a slow machine, yet well below the 30 s the answer
    // takes.
    EXPECT_LT(waited, 15.0) << "it ended at the timeout, not at the answer";
    EXPECT_GT(t.world.FrameCount() - before, 10) << "frames ran while the request waited";
}

TEST_F(HttpClientTest, FileAddressesReadLocalFiles) {
    WriteFile(t.dataDir.Path() / "server/game_info.json", "{\"RoomStatuses\": []}");
    // The path is absolute and brings its own leading slash, so the address gets three slashes and
    // an empty host.
    const HttpResult ok = Await(http.Get("file://" + (t.dataDir.Path() / "server/game_info.json").string()));
    EXPECT_TRUE(ok.succeeded) << ok.error;
    EXPECT_EQ(ok.body, "{\"RoomStatuses\": []}");
    const HttpResult missing = Await(http.Get("file://" + (t.dataDir.Path() / "server/nothing.json").string()));
    EXPECT_FALSE(missing.succeeded);
    EXPECT_FALSE(missing.error.empty());
}

TEST_F(HttpClientTest, AFileDownloadResumesAfterThePartAlreadyThere) {
    WriteFile(t.dataDir.Path() / "bundle", "0123456789");
    FileDownload request;
    request.url = "file://" + (t.dataDir.Path() / "bundle").string();
    request.file = t.dataDir.Path() / "part";
    // Four of the ten bytes are there already, so the download has to go on at offset 4 and append
    // "456789".
    WriteFile(request.file, "0123");
    int64_t reported = -1;
    request.onProgress = [&](int64_t bytes) { reported = bytes; };
    const HttpResult r = Await(http.Download(request));
    EXPECT_TRUE(r.succeeded) << r.error;
    std::ifstream in(request.file);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "0123456789");
    // Progress counts the whole file, with the 4 bytes found there, not just the 6 fetched now.
    EXPECT_EQ(reported, 10);
}

TEST(FileUrl, ThePathOfALocalAddress) {
    struct Case {
        std::string url;
        std::optional<std::string> path;
    };
    // The scheme is matched in either case, and escapes are decoded, so %2F becomes a slash.
    // Malformed escapes such as %zz or a cut-off %4 stay as written. Another host, a path without
    // a leading slash, an escaped zero byte and another scheme give no path.
    for (const Case& c : {Case{"file:///srv/content/manifest.json", "/srv/content/manifest.json"},
                          Case{"FILE:///a%20b/c%2Fd", "/a b/c/d"}, Case{"file://localhost/x", "/x"},
                          Case{"file:///bad%zz%4", "/bad%zz%4"}, Case{"file://server/x", std::nullopt},
                          Case{"file:relative/x", std::nullopt}, Case{"file:///a%00b", std::nullopt},
                          Case{"http://host/x", std::nullopt}}) {
        const auto path = FileUrlPath(c.url);
        EXPECT_EQ(path ? std::optional<std::string>(path->string()) : std::nullopt, c.path) << c.url;
    }
}

TEST_F(HttpClientTest, RequestsOverlapAndEachGetsItsOwnResult) {
    server.Serve("/a", Slow("A", 0.2));
    server.Serve("/b", Body("B"));
    Future<HttpResult> a = http.Get(server.BaseUrl() + "/a");
    Future<HttpResult> b = http.Get(server.BaseUrl() + "/b");
    // These frames would deliver A too if it were ready, so the next check shows that B really
    // overtook it.
    EXPECT_EQ(Await(b).body, "B");
    EXPECT_FALSE(a.IsDone()) << "the quick request did not wait for the slow one";
    EXPECT_EQ(Await(a).body, "A");
}

TEST_F(HttpClientTest, AFileDownloadStopsAtItsCapAndAnErrorPageNeverLandsInTheFile) {
    const std::string body(200000, 'b');
    server.Serve("/big", Body(body));
    server.Serve("/gone", Body("not found page", 404));
    // The same cap must hold for a local file and for a server, so both addresses go through one
    // set of checks.
    for (const std::string& address : {"file://" + (t.dataDir.Path() / "big").string(), server.BaseUrl() + "/big"}) {
        SCOPED_TRACE(address);
        WriteFile(t.dataDir.Path() / "big", body);
        FileDownload request;
        request.url = address;
        request.file = t.dataDir.Path() / "capped";
        request.maxBytes = 1000;
        int64_t reported = -1;
        request.onProgress = [&](int64_t bytes) { reported = bytes; };
        // A download continues a part it finds, so the 1000 bytes left by the first pass would
        // spoil the second.
        std::filesystem::remove(request.file);
        const HttpResult r = Await(http.Download(request));
        EXPECT_FALSE(r.succeeded);
        EXPECT_EQ(r.error, "the body is longer than the 1000 bytes expected");
        EXPECT_EQ(std::filesystem::file_size(request.file), 1000u) << "stopped at the cap, not after";
        // No frame runs between the result and this check, so a report coming after the result
        // would be missed here.
        EXPECT_EQ(reported, 1000) << "the last report came before the result";
    }
    FileDownload request;
    request.url = server.BaseUrl() + "/gone";
    request.file = t.dataDir.Path() / "gone";
    // Stands for an earlier partial download. The 404 page has a body of its own, which must
    // neither replace this text nor be appended to it.
    WriteFile(request.file, "kept part");
    const HttpResult r = Await(http.Download(request));
    EXPECT_EQ(r.statusCode, 404);
    EXPECT_EQ(r.error, "HTTP/1.1 404 Not Found");
    std::ifstream in(request.file);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "kept part");
}

}  // namespace
