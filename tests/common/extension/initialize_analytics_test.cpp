// The start of analytics: the run's recorder started with the deployment's environment and its
// completion logged; a consent check that cannot be made logged as an error with the start
// completing; any other failure reaching the awaiting code.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "platform/analytics/analytics_service.h"
#include "platform/core/log.h"
#include "tests/support/test_world.h"
#include "common/extension/initialize_analytics.h"

namespace {

using namespace Quillon::Platform;
using Quillon::Testing::TestWorld;

// An analytics service whose start fails at the step the test names.
class FailingAnalytics : public AnalyticsService {
public:
    // Each value selects the one call that throws; the other steps then succeed, so a test sees a
    // single failure at a known point.
    enum class Fault { ConsentCheck, InitializeConsent, Initialize };
    explicit FailingAnalytics(Fault fault) : fault_(fault) {}

    Task<void> Initialize(AnalyticsOptions) override {
        // The co_return below makes this a coroutine, so the exception travels in the returned
        // task and is met by whoever awaits it.
        if (fault_ == Fault::InitializeConsent) throw ConsentCheckError("consent service unreachable");
        if (fault_ == Fault::Initialize) throw std::runtime_error("no project configured");
        co_return;
    }
    Task<std::vector<std::string>> CheckForRequiredConsents() override {
        // The same error type as in Initialize, raised one call apart, so both places where a
        // consent check can fail are covered.
        if (fault_ == Fault::ConsentCheck) throw ConsentCheckError("consent service unreachable");
        co_return std::vector<std::string>{"gdpr"};
    }
    void RecordEvent(const std::string&, const AnalyticsParameters&) override {}
    void Flush() override {}

private:
    Fault fault_;
};

// Runs the start to its end: nothing when it completed, else what it raised.
std::optional<std::string> Start(TestWorld& t) {
    // Two fields, because an empty error alone could not tell a start that succeeded from one that
    // has not finished.
    struct Outcome {
        bool done = false;
        std::optional<std::string> error;
    } outcome;
    // The outcome is passed as a parameter and not captured: parameters are kept in the
    // coroutine's own frame, while captures live in the lambda object, a temporary that is gone
    // once this statement ends and the task may still be suspended.
    t.world.StartTask([](Outcome& out) -> Task<void> {
        try {
            co_await InitializeAnalytics::InitAnalytics();
        } catch (const std::exception& e) {
            // The exception is turned into text here, so it reaches the test as a return value
            // instead of ending in the world's task runner.
            out.error = e.what();
        }
        // Placed after the try block so that it is set on success and on failure alike.
        out.done = true;
    }(outcome));
    // At most ten frames are run, so a start that hangs fails the check below instead of looping
    // for ever.
    for (int i = 0; i < 10 && !outcome.done; ++i) t.Frames(1);
    EXPECT_TRUE(outcome.done);
    return outcome.error;
}

TEST(InitializeAnalyticsTest, StartsTheRecorderWithTheEnvironmentAndLogsTheCompletion) {
    for (const auto& [configured, used] : std::vector<std::pair<std::string, std::string>>{{"", "dev"}, {"production", "production"}}) {
        DeploymentSettings settings;
        settings.analytics.environment = configured;
        // The settings are filled in before the world is made, because the builder callback hands
        // them over while the run is being put together.
        TestWorld t([&](RunBuilder& run) { run.Settings(settings); });
        LogCapture log;
        EXPECT_EQ(Start(t), std::nullopt);
        EXPECT_TRUE(t.analytics.IsInitialized());
        EXPECT_EQ(t.analytics.Environment(), used);
        EXPECT_EQ(log.Count("Complete: InitializeAnalytics"), 1);
    }
}

TEST(InitializeAnalyticsTest, AConsentCheckFailureIsLoggedAndTheStartCompletesAnyOtherFailureGoesOn) {
    using Fault = FailingAnalytics::Fault;
    struct Case {
        Fault fault;
        std::optional<std::string> raised;
        bool loggedError;
    };
    // Both consent failures end in no exception and a logged error; the missing project does the
    // reverse, raising its message with no error logged by InitializeAnalytics.
    const Case cases[] = {{Fault::ConsentCheck, std::nullopt, true},
                          {Fault::InitializeConsent, std::nullopt, true},
                          {Fault::Initialize, "no project configured", false}};
    for (const Case& c : cases) {
        TestWorld t([&](RunBuilder& run) {
            // The failing service takes the place of the analytics service for this run, built
            // with the fault of the current row.
            run.Add<AnalyticsService, FailingAnalytics>([&](Quillon::Platform::Run&) { return std::make_unique<FailingAnalytics>(c.fault); });
        });
        LogCapture log;
        EXPECT_EQ(Start(t), c.raised) << static_cast<int>(c.fault);
        EXPECT_EQ(log.Contains("ERROR: InitializeAnalytics"), c.loggedError) << static_cast<int>(c.fault);
        // Holds for the consent failures too: the awaited call returns normally there, yet the
        // completion line is not written.
        EXPECT_FALSE(log.Contains("Complete: InitializeAnalytics"));
    }
}

}  // namespace
