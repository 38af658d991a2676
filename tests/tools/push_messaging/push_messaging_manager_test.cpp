// Starting push messaging from the app: without the service's dependencies the app runs on with
// one error line; with them, every token (also a refreshed one) and message gives one log line,
// and a token's value never reaches the log.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/push/local_push_messaging.h"
#include "tests/support/test_world.h"
#include "tools/push_messaging/push_messaging_manager.h"

using namespace Quillon::Platform;
using Quillon::Testing::TestWorld;

namespace {

constexpr const char* kManagerTemplate = R"({"name": "Push", "components": [{"type": "PushMessagingManager"}]})";

TEST(PushMessagingManager, WithoutTheServicesDependenciesTheAppRunsOnAndLogsOneError) {
    Quillon::Tools::RegisterPushMessagingComponents();
    LogCapture log;
    TestWorld t;  // the desktop's service
    t.WriteContent("Push.json", kManagerTemplate);
    t.world.Instantiate("Push");
    PushMessagingService::Current().WaitUntilIdle();
    t.Frames(3);

    int errors = 0;
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(std::string(PushMessagingManager::kDependencyErrorLine) + "UnavailableMissing"));
}

TEST(PushMessagingManager, LogsEachTokenWithoutItsValueAndEachMessagesSender) {
    Quillon::Tools::RegisterPushMessagingComponents();
    LogCapture log;
    TestWorld t([](RunBuilder& b) { b.Push(std::make_unique<LocalPushMessaging>()); });
    auto& push = t.run->Get<LocalPushMessaging>();
    push.InjectToken("token-secret-1");  // arrives once the manager listens
    t.WriteContent("Push.json", kManagerTemplate);
    GameObject& manager = t.world.Instantiate("Push");
    push.WaitUntilIdle();

    // The subscriptions outlive the component that made them.
    t.world.Destroy(manager);
    t.Frames(1);
    push.InjectToken("token-secret-2");
    PushMessage message;
    message.From = "/topics/news";
    message.Data = {{"body", "hello"}};
    push.InjectMessage(message);
    push.WaitUntilIdle();

    EXPECT_EQ(log.Count(PushMessagingManager::kTokenReceivedLine), 2);
    EXPECT_EQ(log.Count("Received a new message from: /topics/news"), 1);
    for (const LogLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find("token-secret"), std::string::npos) << line.text;
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

}  // namespace
