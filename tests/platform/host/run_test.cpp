// The run: what it owns is current exactly while it lives, in whatever order runs end, and its
// services outlive the world's last life points.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ads/advertising_sdk.h"
#include "platform/analytics/analytics_service.h"
#include "platform/audio/audio_player.h"
#include "platform/core/task.h"
#include "platform/device/device_services.h"
#include "platform/host/headless_host.h"
#include "platform/host/run_builder.h"
#include "platform/http/http_client.h"
#include "platform/input/pointer_input.h"
#include "platform/localisation/localisation.h"
#include "platform/remote/remote_content.h"
#include "platform/save/save_store.h"
#include "platform/tween/tween.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;

namespace {

// Each call makes a new Run that the caller owns. Calls one after another on the same folder read
// what the earlier run saved. The TempDir must outlive the Run, which is why the tests declare it
// first.
std::unique_ptr<Run> Build(const TempDir& data) { return RunBuilder().DataFolder(data.Path()).Build(); }

// Which instance each service reaches now (nullptr where none).
std::vector<const void*> CurrentServices() {
    // Entries must stand in the same order as in ServicesOf, because the two lists are compared
    // position by position. A service added to one belongs at the same place in the other.
    // DeploymentSettings is asked through HasCurrent first, so a missing one gives nullptr like
    // the rest.
    return {World::CurrentIfAny(),       DeviceServices::CurrentIfAny(), SaveStore::CurrentIfAny(),
            AnalyticsService::CurrentIfAny(), PointerInput::CurrentIfAny(),   HttpClient::CurrentIfAny(),
            AudioSystem::CurrentIfAny(), TweenEngine::CurrentIfAny(),    AdvertisingSdk::CurrentIfAny(),
            Localisation::CurrentIfAny(), RemoteContent::CurrentIfAny(),
            DeploymentSettings::HasCurrent() ? &DeploymentSettings::Current() : nullptr};
}

std::vector<const void*> ServicesOf(const Run& run) {
    // These are addresses, so equality with CurrentServices means the very same objects, not
    // merely equal contents.
    return {&run.world(),           &run.Get<DeviceServices>(), &run.Get<SaveStore>(),
            &run.Get<AnalyticsService>(), &run.Get<PointerInput>(),   &run.Get<HttpClient>(),
            &run.Get<AudioSystem>(), &run.Get<TweenEngine>(),    &run.Get<AdvertisingSdk>(),
            &run.Get<Localisation>(), &run.Get<RemoteContent>(),
            &run.Get<DeploymentSettings>()};
}

TEST(RunTest, EveryServiceOfTheRunIsCurrentExactlyWhileTheRunLives) {
    // Sized from the list itself, so it stays right when services are added.
    const std::vector<const void*> none(CurrentServices().size(), nullptr);
    ASSERT_EQ(CurrentServices(), none);
    TempDir data;
    {
        // The inner block ends the run before the last check.
        auto run = Build(data);
        EXPECT_EQ(CurrentServices(), ServicesOf(*run));
    }
    EXPECT_EQ(CurrentServices(), none);
}

TEST(RunTest, ASaveStoreOpenedAheadIsTheRunsWithItsValuesAndItsFaults) {
    TempDir data, other;
    // The temporary run ends with this statement, so the 7 read further down has come back through
    // the folder, not from a store still open.
    Build(data)->Get<SaveStore>().Save<int>("level", 7);
    {
        RunBuilder builder;
        // The store is opened for the folder set so far, so DataFolder has to be called before
        // OpenSaveStoreAhead.
        builder.DataFolder(data.Path()).OpenSaveStoreAhead();
        auto run = builder.Build();
        EXPECT_EQ(run->Get<SaveStore>().Load<int>("level"), 7);
        EXPECT_EQ(&run->Get<SaveStore>(), SaveStore::CurrentIfAny());
    }
    {
        // Opened ahead for another folder than the run's: the run opens its own.
        RunBuilder builder;
        builder.DataFolder(other.Path()).OpenSaveStoreAhead().DataFolder(data.Path());
        auto run = builder.Build();
        // Only the folder `data` holds a level. A run that had kept the store opened for `other`
        // could not answer 7.
        EXPECT_EQ(run->Get<SaveStore>().Load<int>("level"), 7);
    }
    {
        // A damaged file is moved aside and reported as by an open at the build.
        std::ofstream(data.Path() / SaveStore::kFileName, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
        RunBuilder builder;
        builder.DataFolder(data.Path()).OpenSaveStoreAhead();
        auto run = builder.Build();
        const auto problem = run->Get<SaveStore>().Problem();
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->kind, SaveProblem::Kind::Damaged);
        // This folder held level 7 until its file was overwritten, so a missing key shows that the
        // store started over empty.
        EXPECT_FALSE(run->Get<SaveStore>().KeyExists("level"));
    }
}

TEST(RunTest, RunsMayEndInAnyOrderAndTheNewestLiveOneIsCurrent) {
    TempDir dataA, dataB;
    auto a = Build(dataA);
    auto b = Build(dataB);
    EXPECT_EQ(CurrentServices(), ServicesOf(*b));
    // Run a is not the current one here. An ending run that simply cleared the current pointers
    // would break the next check.
    a.reset();
    EXPECT_EQ(CurrentServices(), ServicesOf(*b)) << "ending the older run leaves the newer one current";
    // Run a is already gone, so going back to whatever was current when b was built would leave a
    // dangling pointer. Nothing may be current now.
    b.reset();
    EXPECT_EQ(World::CurrentIfAny(), nullptr) << "no destroyed world is ever current";
    EXPECT_EQ(SaveStore::CurrentIfAny(), nullptr);
}

// Writes to the save store when destroyed, as a quitting room does.
class SavesWhenDestroyed : public Component {
protected:
    // Needs the run's store to be alive and current while the world destroys its objects.
    void OnDestroyed() override { SaveStore::Current().Save<int32_t>("destroyed", 1); }
};

// A service of a layer above the platform: notes what it could still reach when it ended.
class LaterService : public RunService<LaterService> {
public:
    static constexpr const char* kNoCurrent = "no later service";
    explicit LaterService(std::optional<bool>& worldAtEnd) : worldAtEnd_(worldAtEnd) {}
    // The optional starts empty, so a destructor that never ran can be told from one that found no
    // world.
    ~LaterService() { worldAtEnd_ = World::HasCurrent(); }

private:
    // Refers to the test's variable, which has to outlive the service to be read after the run has
    // ended.
    std::optional<bool>& worldAtEnd_;
};

TEST(RunTest, TheWorldEndsFirstWhileServicesLiveAndAddedServicesEndBeforeThePlatformOnes) {
    TempDir data;
    std::optional<bool> worldAtEnd;
    {
        auto run = RunBuilder()
                       .DataFolder(data.Path())
                       .Add<LaterService>([&](Quillon::Platform::Run&) { return std::make_unique<LaterService>(worldAtEnd); })
                       .Build();
        EXPECT_TRUE(LaterService::HasCurrent());
        // Nothing in the test body saves the value; it is written only if the component is
        // destroyed during the run's teardown.
        run->world().CreateObject("Room").AddComponent<SavesWhenDestroyed>();
    }
    EXPECT_FALSE(LaterService::HasCurrent());
    // Fails for an empty optional as well as for false, so it checks both that the service was
    // destroyed and that a world was still current at that moment.
    EXPECT_EQ(worldAtEnd, true);
    auto store = SaveStore::OpenInFolder(data.Path());
    EXPECT_EQ(store->Load<int32_t>("destroyed", 0), 1) << "the destroyed step reached the run's save store";
}

// `answer` is taken by value, so the coroutine keeps its own handle to the shared result across
// its waits. `log` is a reference and must live until the task has finished.
Task<void> TwoFramesThenAnAnswer(Future<std::string> answer, std::vector<std::string>& log) {
    co_await NextFrame();
    co_await NextFrame();
    log.push_back("asked");
    log.push_back(co_await answer);
}

TEST(RunTest, FramesRunUntilAConditionHoldsAndTheAnswersOfOtherThreadsEndTheWaitsBetweenThem) {
    TempDir data;
    HeadlessHost host(Build(data));
    std::vector<std::string> log;
    Future<std::string> answer;
    host.world().StartTask(TwoFramesThenAnAnswer(answer, log));
    std::thread replier;
    // Starting the thread from a frame step puts the reply after the frames have begun, while
    // FramesUntil is running.
    host.world().scheduler().NextFrame([&] {
        // The thread does not complete the future itself but posts the completion to the world.
        replier = std::thread([&host, answer] { host.world().Post([answer] { answer.Complete("answered"); }); });
    });
    EXPECT_TRUE(host.FramesUntil([&] { return log.size() == 2; }));
    // A std::thread destroyed while still joinable ends the program.
    replier.join();
    EXPECT_EQ(log, (std::vector<std::string>{"asked", "answered"}));

    const int64_t frames = host.world().FrameCount();
    // The condition can never hold and the deadline is already here, so the only way out is giving
    // up at once.
    EXPECT_FALSE(host.FramesUntil([] { return false; }, std::chrono::steady_clock::now()));
    EXPECT_EQ(host.world().FrameCount(), frames) << "no frame once the time to give up has come";
}

}  // namespace
