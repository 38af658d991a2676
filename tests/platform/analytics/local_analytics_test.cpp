// The local analytics recorder: events read back from the store, a store cut short by a killed
// process, and uploads to a real HTTP endpoint on 127.0.0.1 that succeed, fail or hang.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <fstream>
#include <future>

#include "platform/analytics/local_analytics.h"
#include "platform/core/world.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;

namespace {

// Runs a task to completion on a world of its own (the service's start completes without waiting).
template <class T>
T RunToEnd(Task<T> task) {
    // The task must finish within three ticks, because the result is read right after them.
    World world;
    std::optional<T> result;
    // The lambda captures nothing: a coroutine keeps its parameters in its own frame, while
    // captures would die with the temporary lambda. `result` may go in by reference because it
    // outlives the ticks.
    world.StartTask([](Task<T> t, std::optional<T>& out) -> Task<void> { out = co_await std::move(t); }(std::move(task), result));
    for (int i = 0; i < 3 && !result; ++i) world.Tick(1.0 / 60);
    return *result;
}

// The same for a task without a value, so a flag marks its end. The fatal assertion is possible
// here because the function returns void; it ends only this function, not the calling test.
void RunVoid(Task<void> task) {
    World world;
    bool done = false;
    world.StartTask([](Task<void> t, bool& d) -> Task<void> {
        co_await std::move(t);
        d = true;
    }(std::move(task), done));
    for (int i = 0; i < 3 && !done; ++i) world.Tick(1.0 / 60);
    ASSERT_TRUE(done);
}

// A collector endpoint: every POST body is kept; `status` answers; `hold` keeps requests waiting.
class Collector {
public:
    Collector() {
        // Runs on a server thread. The body is stored and the status chosen under one lock, so a
        // test that sees a body knows its answer is already decided, though the client may not
        // have received it.
        server_.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Waiting gives up the mutex, so a test can still change the status or release the
            // request while it hangs.
            changed_.wait(lock, [this] { return !hold_; });
            bodies_.push_back(nlohmann::json::parse(req.body));
            res.status = status_;
            changed_.notify_all();
        });
        // Bound and listening here, so clients may connect before the accept loop runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // Held requests are let go first; a handler still waiting would keep the server's thread from
    // ending, and the join would never return.
    ~Collector() {
        Release();
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
    void SetStatus(int status) {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    void Hold() {
        std::lock_guard lock(mutex_);
        hold_ = true;
    }
    void Release() {
        {
            // The inner scope unlocks before the notification, so a woken handler can take the
            // mutex at once.
            std::lock_guard lock(mutex_);
            hold_ = false;
        }
        changed_.notify_all();
    }
    // Waits (bounded) until `count` bodies have arrived; all bodies so far.
    std::vector<nlohmann::json> WaitForBodies(size_t count) {
        // Returns after ten seconds even with fewer bodies, so callers check the size before they
        // index.
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return bodies_.size() >= count; });
        return bodies_;
    }
    // Waits (bounded) until the bodies hold `count` events in all; that total.
    size_t WaitForEvents(size_t count) {
        std::unique_lock lock(mutex_);
        auto total = [&] {
            // Adds up events over all bodies, for tests in which the split into batches depends on
            // timing.
            size_t n = 0;
            for (const auto& b : bodies_) n += b["events"].size();
            return n;
        };
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return total() >= count; });
        return total();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    // Signals two things, a released hold and a new body, so all waiters are woken and each checks
    // its own condition.
    std::condition_variable changed_;
    std::vector<nlohmann::json> bodies_;
    int status_ = 200;
    bool hold_ = false;
};

AnalyticsSettings Uploading(const std::string& url, int batch = 100) {
    AnalyticsSettings s;
    s.uploadEndpoint = url;
    s.uploadBatchSize = batch;
    // An hour is longer than any test here runs, so the timer does not send a batch that a test
    // did not ask for.
    s.uploadIntervalSeconds = 3600;  // uploads in these tests come from Flush
    return s;
}

// The first recorder is destroyed at the end of its scope, so the events below can only come from
// the files it left behind.
TEST(LocalAnalyticsTest, EventsAreReadBackWithTheirParametersInOrder) {
    TempDir dir;
    {
        LocalAnalytics analytics(dir.Path(), {});
        RunVoid(analytics.Initialize({"dev"}));
        EXPECT_TRUE(analytics.IsInitialized());
        EXPECT_EQ(analytics.Environment(), "dev");
        EXPECT_TRUE(RunToEnd(analytics.CheckForRequiredConsents()).empty());
        // 95.25 is exact in a float, so it equals the double it is compared with after being
        // stored and read back.
        analytics.RecordEvent("clearRoomTime", {{"roomId", "study"}, {"clearTime", 95.25f}});
        // Non-ASCII text and quotation marks check that the store escapes and restores strings
        // unchanged.
        analytics.RecordEvent("clearMystery", {{"roomId", "study"}, {"stateName", "引き出し\"開\""}, {"count", int64_t{3}}});
        analytics.RecordEvent("clearMystery", {{"roomId", "study"}, {"stateName", "引き出し\"開\""}, {"count", int64_t{3}}});
    }
    LocalAnalytics reopened(dir.Path(), {});
    const auto events = reopened.RecordedEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "clearRoomTime");
    EXPECT_EQ(events[0].parameters.at("clearTime"), AnalyticsValue(95.25));
    EXPECT_EQ(events[1].parameters.at("stateName"), AnalyticsValue(std::string("引き出し\"開\"")));
    EXPECT_EQ(events[1].parameters.at("count"), AnalyticsValue(int64_t{3}));
    EXPECT_EQ(events[1].parameters, events[2].parameters) << "the same event twice is recorded twice";
    // The time itself varies, so only its length is compared: 24 characters, with milliseconds and
    // the closing Z.
    EXPECT_EQ(events[0].time.size(), std::string("2026-12-30T01:50:00.123Z").size());
}

TEST(LocalAnalyticsTest, ALineCutShortByAKilledProcessIsSkippedAndTheNextEventIsIntact) {
    TempDir dir;
    {
        LocalAnalytics analytics(dir.Path(), {});
        analytics.RecordEvent("playRoom", {{"roomId", "a"}});
    }
    // Appends half a record without a line end, as a process killed in mid-write would leave it.
    std::ofstream(dir.Path() / LocalAnalytics::kFolderName / LocalAnalytics::kEventsFile, std::ios::app) << R"({"name":"play)";
    LocalAnalytics analytics(dir.Path(), {});
    // The new record has to start on a line of its own; joined to the fragment it would be
    // unreadable as well. Two events, "a" and "b", show that only the fragment was lost.
    analytics.RecordEvent("playRoom", {{"roomId", "b"}});
    const auto events = analytics.RecordedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].parameters.at("roomId"), AnalyticsValue(std::string("b")));
}

TEST(LocalAnalyticsTest, AFlushUploadsTheUndeliveredEventsInBatches) {
    Collector collector;
    TempDir dir;
    LocalAnalytics analytics(dir.Path(), Uploading(collector.Url(), 2));
    // Recorded before Initialize, yet they must be uploaded with the environment set afterwards.
    // With batches of two, five events make three bodies of 2, 2 and 1.
    for (int i = 0; i < 5; ++i) analytics.RecordEvent("playRoom", {{"roomId", "r" + std::to_string(i)}});
    RunVoid(analytics.Initialize({"dev"}));
    analytics.Flush();
    const auto bodies = collector.WaitForBodies(3);
    ASSERT_EQ(bodies.size(), 3u);
    std::vector<std::string> rooms;
    for (const auto& body : bodies) {
        EXPECT_EQ(body["environment"], "dev");
        EXPECT_LE(body["events"].size(), 2u);
        for (const auto& e : body["events"]) rooms.push_back(e["parameters"]["roomId"]);
    }
    EXPECT_EQ(rooms, (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4"}));
    // The uploader counts a batch once its answer is in, after the collector has its body.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (analytics.UploadedCount() < 5 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Waiting for this count also matters for the next step: events whose answer is still
    // outstanding do not count as delivered yet.
    EXPECT_EQ(analytics.UploadedCount(), 5u);

    analytics.RecordEvent("downloadRoom", {{"roomId", "r5"}});
    analytics.Flush();
    // The collector keeps its earlier bodies, so it waits for four in all and the new one is at
    // index 3.
    const auto more = collector.WaitForBodies(4);
    ASSERT_EQ(more.size(), 4u);
    EXPECT_EQ(more[3]["events"].size(), 1u) << "delivered events are not sent again";
}

TEST(LocalAnalyticsTest, ARefusedUploadKeepsTheEventsForTheNextAttempt) {
    Collector collector;
    collector.SetStatus(503);
    TempDir dir;
    LocalAnalytics analytics(dir.Path(), Uploading(collector.Url()));
    RunVoid(analytics.Initialize({"dev"}));
    analytics.RecordEvent("releaseOmake", {{"roomId", "study"}});
    analytics.Flush();
    // Waits for the first body before the status changes, so that request is certain to be
    // answered with 503. Changed sooner, the status could let the first upload succeed and there
    // would be no second body.
    collector.WaitForBodies(1);
    collector.SetStatus(200);
    analytics.Flush();
    const auto bodies = collector.WaitForBodies(2);
    ASSERT_EQ(bodies.size(), 2u);
    // The same events must come again unchanged, neither dropped nor mixed with others.
    EXPECT_EQ(bodies[0]["events"], bodies[1]["events"]);
}

TEST(LocalAnalyticsTest, RecordingAndFlushingNeverWaitForTheNetwork) {
    Collector collector;
    // Held before anything is recorded, so the first upload already hangs.
    collector.Hold();
    TempDir dir;
    LocalAnalytics analytics(dir.Path(), Uploading(collector.Url()));
    RunVoid(analytics.Initialize({"dev"}));
    analytics.RecordEvent("playRoom", {{"roomId", "a"}});
    analytics.Flush();
    // The upload now hangs in the endpoint; the main thread goes on recording.
    for (int i = 0; i < 50; ++i) {
        analytics.RecordEvent("clearMystery", {{"i", int64_t{i}}});
        analytics.Flush();
    }
    // 1 event before the loop and 50 in it: all are in the local store although no upload has
    // finished.
    EXPECT_EQ(analytics.RecordedEvents().size(), 51u);
    collector.Release();
    // Counts events rather than bodies, since the flushes may be combined into any number of
    // uploads. A total above 51 would mean that something was sent twice.
    EXPECT_EQ(collector.WaitForEvents(51), 51u);
}

TEST(LocalAnalyticsTest, AnUnreachableEndpointLosesNothing) {
    TempDir dir;
    {
        // Nothing is expected to listen on port 1, so the connection fails. The recorder is then
        // destroyed with its event undelivered.
        LocalAnalytics analytics(dir.Path(), Uploading("http://127.0.0.1:1/events"));
        RunVoid(analytics.Initialize({"dev"}));
        analytics.RecordEvent("playRoom", {{"roomId", "a"}});
        analytics.Flush();
    }
    LocalAnalytics reopened(dir.Path(), {});
    EXPECT_EQ(reopened.RecordedEvents().size(), 1u);
    // The failed upload must not be counted as delivered, also after the store is opened again.
    EXPECT_EQ(reopened.UploadedCount(), 0u);
}

}  // namespace
