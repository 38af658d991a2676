// The singleton bases: the persistent service that keeps its first copy across scene loads, the
// per-scene manager, lookups before registration and the log lines of a failed lookup.
#include <gtest/gtest.h>

#include "common/tool/singleton_component.h"
#include "platform/content/field_codec.h"
#include "platform/core/log.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::Tool::SingletonComponent;
using Quillon::Common::Scripts::Tool::SingletonSerializedComponent;
using Quillon::Testing::TestWorld;

namespace {

// An app-wide service in the manner of the audio manager: claims itself when created.
class Service : public SingletonComponent<Service> {
public:
    // Used for registering the component, and it is the name a failed lookup would log.
    static constexpr const char* kFullTypeName = "Tests.Service";
    float volume = 0.6f;
    int starts = 0;
    int updates = 0;
    // Keeps the answer of the claim: true for the copy that became the instance, false for one
    // that found the place taken.
    bool claimed = false;
    // Counts across instances, so the start of a copy that has since been destroyed would still
    // show. Being static it outlives a test, and SetUp sets it back to 0.
    static inline int startsOfAllCopies = 0;

protected:
    void OnCreated() override { claimed = CreateDontDestroyOnLoad(); }
    void OnStart() override {
        ++starts;
        ++startsOfAllCopies;
    }
    void OnUpdate() override { ++updates; }
};

// A per-scene manager that registers itself when created.
class SceneManager : public SingletonSerializedComponent<SceneManager> {
public:
    static constexpr const char* kFullTypeName = "Tests.SceneManager";
    bool claimed = false;

protected:
    void OnCreated() override { claimed = SetSingleton(); }
};

// Asks for the scene manager while it is being created, before the manager's own registration.
class EarlyCaller : public Quillon::Platform::Component {
public:
    SceneManager* seen = nullptr;

protected:
    // Runs in the middle of scene creation. In the test's scene the caller is listed before the
    // manager, so the answer has to come from a search and not from a stored instance.
    void OnCreated() override { seen = SceneManager::Instance(); }
};

// Never registers itself; only the lookup finds it.
class Unregistered : public SingletonComponent<Unregistered> {
public:
    static constexpr const char* kFullTypeName = "Tests.Unregistered";
};

// No test adds this type to an object, so Instance() has nothing to find and must return null.
// MissingSerialized is the same case for the other base.
class Missing : public SingletonComponent<Missing> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Tests.Missing";
};
class MissingSerialized : public SingletonSerializedComponent<MissingSerialized> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Tests.MissingSerialized";
};

// Registers the test components under the short names used as "type" in the scene content, and
// gives each test a fresh world and log.
class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Service::startsOfAllCopies = 0;
        // volume is registered as a field because the scene content sets it; starts, updates and
        // claimed stay plain members that content does not touch.
        ComponentBuilder<Service>("Service", Service::kFullTypeName).Field("volume", &Service::volume).Register();
        ComponentBuilder<SceneManager>("SceneManager", SceneManager::kFullTypeName).Register();
        ComponentBuilder<EarlyCaller>("EarlyCaller", "Tests.EarlyCaller").Register();
        t.WriteContent("Scenes/WithService.json", R"({"objects": [
            {"name": "AudioManager", "components": [{"type": "Service", "volume": 0.6}]},
            {"name": "Scenery", "components": []}]})");
        t.WriteContent("Scenes/Plain.json", R"({"objects": [{"name": "Scenery", "components": []}]})");
    }
    // Starts the load and lets one frame complete it. A failed ASSERT leaves just this helper, so
    // the address in the message tells which load went wrong.
    void Load(const std::string& address) {
        auto done = t.world.LoadScene(address);
        t.Frames(1);
        ASSERT_TRUE(done.IsDone() && done.Value()) << address;
    }

    TestWorld t;
    LogCapture log;
};

// Loads the same scene twice and then one without the service, following the first copy by its
// address and by values that a fresh copy would not have.
TEST_F(SingletonTest, APersistentServiceKeepsItsFirstCopyAndItsStateAcrossSceneLoads) {
    Load("Scenes/WithService");
    Service* first = Service::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->claimed);
    EXPECT_TRUE(log.Contains("DontDestroyOnLoad: AudioManager"));
    EXPECT_EQ(first->gameObject().OwningScene(), &t.world.PersistentScene());
    // Differs from the 0.6 in the content, so a replacement read from the scene would be noticed.
    // 0.25 is exact in binary, which allows the plain equality check below.
    first->volume = 0.25f;
    t.Frames(2);
    // Baseline for the later comparison: the first copy must go on updating after the second load,
    // not merely exist.
    const int updatesBefore = first->updates;

    // The next scene brings its own copy of the service: the copy removes itself at once and
    // never runs, the first copy goes on with its state.
    log.Clear();
    Load("Scenes/WithService");
    EXPECT_FALSE(log.Contains("DontDestroyOnLoad: AudioManager"));
    t.Frames(2);
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(first->volume, 0.25f);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(Service::startsOfAllCopies, 1) << "the copy never started";
    EXPECT_GT(first->updates, updatesBefore);
    const auto services = t.world.FindComponents<Service>();
    ASSERT_EQ(services.size(), 1u) << "the copy's scene object is gone";
    EXPECT_EQ(services[0], first);

    // This scene has no service of its own, so the instance found here can only be the survivor.
    Load("Scenes/Plain");
    EXPECT_EQ(Service::Instance(), first);
}

TEST_F(SingletonTest, ACopyThatRemovesItselfRunsNoFurtherLifePoints) {
    Load("Scenes/WithService");
    GameObject& copy = t.world.CreateObject("SecondAudioManager");
    // OnCreated runs inside AddComponent, so the refused claim can be read on the next line, while
    // the object itself still lives until the end of the frame.
    auto& second = copy.AddComponent<Service>();
    EXPECT_FALSE(second.claimed);
    // A Ref turns false once its target is destroyed. After the next frame the plain reference
    // `second` must not be used any more.
    Ref<Service> secondRef(&second);
    t.Frames(1);
    EXPECT_FALSE(secondRef) << "destroyed at the end of the frame it was created in";
    // The one start belongs to the copy from the scene, which started during Load.
    EXPECT_EQ(Service::startsOfAllCopies, 1);
}

TEST_F(SingletonTest, InstanceBeforeRegistrationFindsTheComponentByLookup) {
    // The order of the objects matters: Caller is created first and asks for a manager that has
    // not yet run its own OnCreated.
    t.WriteContent("Scenes/Main.json", R"({"objects": [
        {"name": "Caller", "components": [{"type": "EarlyCaller"}]},
        {"name": "Manager", "components": [{"type": "SceneManager"}]}]})");
    Load("Scenes/Main");
    auto* caller = t.world.FindFirstComponent<EarlyCaller>();
    auto* manager = t.world.FindFirstComponent<SceneManager>();
    ASSERT_NE(caller, nullptr);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(caller->seen, manager);
    EXPECT_TRUE(manager->claimed) << "registering after the lookup stored it keeps the same instance";
    // A lookup that fails logs the type name, so its absence shows that the early call succeeded
    // at once.
    EXPECT_FALSE(log.Contains(SceneManager::kFullTypeName));

    GameObject& o = t.world.CreateObject("Panel");
    auto& unregistered = o.AddComponent<Unregistered>();
    EXPECT_EQ(Unregistered::Instance(), &unregistered);
}

TEST_F(SingletonTest, APerSceneManagerEndsWithItsSceneAndTheNextOneIsLookedUpAgain) {
    t.WriteContent("Scenes/Main.json", R"({"objects": [{"name": "Manager", "components": [{"type": "SceneManager"}]}]})");
    Load("Scenes/Main");
    // Held as a Ref and not as a pointer, because the test later has to ask whether this manager
    // is gone.
    Ref<SceneManager> first(SceneManager::Instance());
    ASSERT_TRUE(first);

    GameObject& extra = t.world.CreateObject("ExtraManager");
    auto& second = extra.AddComponent<SceneManager>();
    EXPECT_FALSE(second.claimed);
    t.Frames(1);
    // Refusing the claim removes the whole object, not just the component on it.
    EXPECT_EQ(t.world.FindByName("ExtraManager"), nullptr);

    // Loading the same address again still ends the old scene, and with it the first manager.
    Load("Scenes/Main");
    SceneManager* next = SceneManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(first) << "the first manager ended with its scene";
    // The new manager may be allocated where the old one was, so comparing addresses with the
    // first would prove nothing. The Ref above answers that, and this line compares with a search
    // of the world.
    EXPECT_EQ(next, t.world.FindFirstComponent<SceneManager>()) << "the new scene's manager, whatever its address";
    EXPECT_TRUE(next->claimed);
}

TEST_F(SingletonTest, AFailedLookupLogsTheTypeNameAndTheSentenceAtTheBasesLevel) {
    // The order of these two calls is the order of the captured lines checked below.
    EXPECT_EQ(Missing::Instance(), nullptr);
    EXPECT_EQ(MissingSerialized::Instance(), nullptr);
    const auto lines = log.Lines();
    // An ASSERT, because the checks that follow index into the list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    // The line is the full type name followed by a sentence saying that no object in the scene has
    // it attached. Both bases use the same sentence and differ in level: a warning here, an error
    // for the serialized one.
    EXPECT_EQ(lines[0].text, "Quillon.Tests.Missing がアタッチされているオブジェクトがシーン内に存在しません。");
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_EQ(lines[1].text, "Quillon.Tests.MissingSerialized がアタッチされているオブジェクトがシーン内に存在しません。");
}

}  // namespace
