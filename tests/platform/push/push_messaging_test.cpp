// The push messaging services: where their check and events run, and the local service's tokens
// and messages that wait for the first listener.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/push/desktop_push_messaging.h"
#include "platform/push/local_push_messaging.h"

using namespace Quillon::Platform;

namespace {

TEST(PushMessaging, DesktopReportsItsDependenciesMissingOffTheMainThread) {
    DesktopPushMessaging push;
    std::optional<DependencyStatus> status;
    std::thread::id where;
    push.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        status = s;
        where = std::this_thread::get_id();
    });
    // Both captured variables are written on another thread without a lock; waiting for the
    // service to go idle is what makes reading them here correct.
    push.WaitUntilIdle();
    EXPECT_EQ(status, DependencyStatus::UnavailableMissing);
    // An id that was never assigned also differs from this thread's, so the status check above is
    // what shows that the callback ran at all.
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_STREQ(DependencyStatusName(*status), "UnavailableMissing");
}

TEST(PushMessaging, LocalServiceDeliversOnItsThreadWhatWasInjectedBeforeAndAfterSubscribing) {
    LocalPushMessaging push;
    std::mutex mutex;
    std::vector<std::string> tokens, senders;
    std::vector<std::thread::id> threads;
    push.InjectToken("before");
    PushMessage early;
    early.From = "early-sender";
    push.InjectMessage(early);
    // Going idle before anyone subscribes makes sure the early token and message have already been
    // handled with no listener, so their arrival later shows they were held back.
    push.WaitUntilIdle();

    Subscription tokenSub = push.SubscribeTokenReceived([&](const PushMessagingService& sender, const TokenReceivedEventArgs& e) {
        // Guards the vectors against the service's thread, which fills them while the test thread
        // is still injecting.
        std::lock_guard lock(mutex);
        EXPECT_EQ(&sender, &push);
        tokens.push_back(e.Token);
        threads.push_back(std::this_thread::get_id());
    });
    Subscription messageSub = push.SubscribeMessageReceived([&](const PushMessagingService&, const MessageReceivedEventArgs& e) {
        std::lock_guard lock(mutex);
        senders.push_back(e.Message.From);
    });
    push.InjectToken("refreshed");
    PushMessage later;
    later.From = "later-sender";
    push.InjectMessage(later);
    push.WaitUntilIdle();
    // Held items come before newer ones, and each once.
    EXPECT_EQ(tokens, (std::vector<std::string>{"before", "refreshed"}));
    EXPECT_EQ(senders, (std::vector<std::string>{"early-sender", "later-sender"}));
    for (std::thread::id t : threads) EXPECT_NE(t, std::this_thread::get_id());

    // After disposal the count stays at 2, so the token injected next reached no handler of this
    // test.
    tokenSub.Dispose();
    push.InjectToken("unheard");
    push.WaitUntilIdle();
    EXPECT_EQ(tokens.size(), 2u);
    EXPECT_EQ(push.DefaultInstance().Name, PushMessagingService::kDefaultAppName);
    EXPECT_EQ(&push.DefaultInstance(), &push.DefaultInstance()) << "one default instance";
}

}  // namespace
