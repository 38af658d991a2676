// The engine instance: loaded scenes, the frame loop, the scheduler and task roots, and the
// searches game code uses to reach other objects. Everything here runs on the main thread; other
// threads hand work over with Post.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/prototype.h"
#include "platform/core/run_service.h"
#include "platform/core/scheduler.h"
#include "platform/core/stream.h"
#include "platform/core/task.h"

namespace Quillon::Platform {

struct Scene {
    std::string name;
    bool persistent = false;
    std::vector<std::unique_ptr<GameObject>> roots;
};

// A scripted custom event: a named event without arguments sent to a scene object, for the room
// script on that object to handle.
struct ScriptEvent {
    Ref<GameObject> target;
    std::string name;
};

// A call that would restructure the scene at once, made while a frame runs.
class FrameRuleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The steps of one frame that services outside the core plug into.
enum class FrameStep { Pointer, Tweens, Draw };

class World : public RunService<World> {
public:
    static constexpr const char* kNoCurrent = "no run is going (no World)";

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Current() is the world of the run (see platform/host/run.h).

    // The end of the world's life, once: running tasks are dropped and every live component gets
    // its disabled and destroyed steps, persistent ones last. The destructor does it if the run
    // did not. Refused (FrameRuleError) while a frame runs.
    void TearDown();

    // ---- objects
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Moves the object's root to the persistent scene, which survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // ---- content
    void SetContentSource(ContentSource* source) { content_ = source; }
    ContentSource* Content() const { return content_; }
    // A fresh copy of the tree as a new root (or under `parent`); its life points run at once.
    GameObject& Instantiate(const ObjectPrototype& prototype, GameObject* parent = nullptr);
    GameObject& Instantiate(const Template& tmpl, GameObject* parent = nullptr) { return Instantiate(tmpl.root, parent); }
    // Loads the template at `address` through the content source (parsed once, then cached there).
    GameObject& Instantiate(const std::string& templateAddress, GameObject* parent = nullptr);

    // ---- scenes
    // Replaces the current scene at the end of this frame. The future completes with true once
    // the new scene is in place, or false (with an error line) if it could not be loaded, in
    // which case the current scene stays.
    Future<bool> LoadScene(const std::string& address);
    // Builds a scene from an already parsed prototype at once (tests and the headless host).
    // Refused (FrameRuleError) while a frame runs: game code uses LoadScene.
    void LoadSceneNow(const ScenePrototype& scene);
    const Scene& ActiveScene() const { return *activeScene_; }
    const Scene& PersistentScene() const { return *persistentScene_; }

    // ---- searches over active objects of every loaded scene
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* FindByName(std::string_view name) const;
    template <class T>
    T* FindFirstComponent() const {
        T* found = nullptr;
        ForEachActiveObject([&](GameObject& o) {
            found = o.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        ForEachActiveObject([&](GameObject& o) {
            for (const auto& c : o.Components())  // no per-object list: searches run every frame
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
            return false;
        });
        return out;
    }
    // Visits active objects depth-first, persistent scene first; `visit` returns true to stop.
    void ForEachActiveObject(const std::function<bool(GameObject&)>& visit) const;

    // ---- frame loop
    // One frame; while paused only the draw step runs and no time passes.
    //
    // The rules of a frame, which every life point, handler and task may rely on:
    // - Nothing restructures the scene at once while a frame runs. Destroy and LoadScene are
    //   queued and applied at step 7, after the walks over components are over; the calls that
    //   would act at once (LoadSceneNow, TearDown, a nested Tick) throw FrameRuleError. Objects
    //   may be created, instantiated, moved, activated and deactivated at any time.
    // - A component whose destruction was asked for runs no further steps, though its memory
    //   stays until step 7; the per-frame walk re-checks each component's life only after
    //   something has been freed during it, which the rules above keep for faults.
    // - Every life point goes through one guarded call: a fault is logged with the object's path
    //   and the frame goes on.
    // - Ending runs in one sequence for components and objects alike: disabled step, destroyed
    //   step, the subscription bag, then the other end actions.
    void Tick(double deltaSeconds);
    bool InFrame() const { return inFrame_; }
    double DeltaTime() const { return deltaTime_; }
    double Time() const { return time_; }
    int64_t FrameCount() const { return frame_; }
    void AddFrameStep(FrameStep step, std::function<void()> work);

    Scheduler& scheduler() { return scheduler_; }
    // Thread-safe: runs `work` on the main thread in step 1 of the next frame.
    void Post(std::function<void()> work) { scheduler_.Post(std::move(work)); }
    // Between frames, on the main thread: waits until work is posted from another thread or
    // `longest` has passed, and not at all while the next frame (`step` seconds on) has work of
    // its own to do: scheduled work due, components to start, a scene to load.
    void WaitForWork(double step, std::chrono::microseconds longest);

    // Starts a root task at once; it is cancelled when `owner` (if given) is destroyed.
    void StartTask(Task<void> task, const Component* owner = nullptr);
    size_t RunningTaskCount() const { return roots_.size(); }

    // ---- scripted custom events: sent by game code, received by the room scripting host
    void SendScriptEvent(GameObject& target, const std::string& eventName) { scriptEvents_.OnNext({&target, eventName}); }
    Subject<ScriptEvent>& ScriptEvents() { return scriptEvents_; }

    // ---- application events
    // The application going to the background (true) and coming back: tells every active
    // component; frames stand still in between.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    void Quit();
    bool IsQuitRequested() const { return quitRequested_; }

    // Internal: a component was attached to an object; runs its life points if the object is live.
    void OnComponentAttached(Component& c);
    // Internal: Component::SetEnabled changed the flag; runs the enabled or disabled step.
    void OnEnabledChanged(Component& c);
    void OnActivated(GameObject& root);
    void OnDeactivated(GameObject& root);
    // Internal: a component of `type` ran the base per-frame step, so the type has none of its own.
    void OnNoUpdateStep(const std::type_info& type);

private:
    void RunSteps(FrameStep step);
    void RunStarts();
    void RunUpdates();
    void RunDestruction();
    void ReapTasks();
    void ApplyPendingSceneLoad();
    void ReplaceScene(const ScenePrototype& scene);
    void RequireNoFrame(const char* call, const char* instead) const;
    // The guarded call of one life point.
    template <auto Step, class... Args>
    [[gnu::always_inline]] static void CallLifePoint(const char* point, Component& c, Args... args);
    static void LogLifePointFault(const char* point, const Component& c, const std::exception_ptr& fault);
    void Enable(Component& c);
    void Disable(Component& c);
    // The one ending sequence; each runs once however it is reached.
    void EndComponent(Component& c);
    void EndObject(GameObject& o);
    // Ends a whole tree, parents first, without freeing memory.
    void DestroyTree(GameObject& object);
    void TearDownScene(Scene& scene);
    void BuildObjects(const std::vector<const ObjectPrototype*>& prototypes, GameObject* parent, Scene* scene,
                      std::vector<GameObject*>& created);
    void RunCreation(const std::vector<GameObject*>& roots);
    void ForEachComponent(const std::function<void(Component&)>& fn) const;

    ContentSource* content_ = nullptr;
    std::unique_ptr<Scene> persistentScene_;
    std::unique_ptr<Scene> activeScene_;
    // A component and its life, and whether the per-frame walk visits it: once its type turned out
    // to have no per-frame step, the walk reads only this entry and does not touch the component
    // again. The mark is the pointer's low bit, so the walk's list stays as small as without it.
    class Live {
    public:
        Live(Component* c, WeakLife l) : life(std::move(l)), bits_(reinterpret_cast<std::uintptr_t>(c)) {}
        Component* component() const { return reinterpret_cast<Component*>(bits_ & ~kNoUpdateStep); }
        bool Updates() const { return (bits_ & kNoUpdateStep) == 0; }
        void StopUpdates() { bits_ |= kNoUpdateStep; }

        WeakLife life;

    private:
        static constexpr std::uintptr_t kNoUpdateStep = 1;  // components are aligned to more than 1
        std::uintptr_t bits_;
    };
    Live LiveEntry(Component& c) const;
    std::vector<Live> live_;
    // The types found to have no per-frame step (a type's information has one address).
    std::unordered_set<const std::type_info*> noUpdateTypes_;
    std::vector<Live> startQueue_;
    std::vector<Live> startsRunning_;  // the queue RunStarts is going through
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::shared_ptr<TaskRoot>> roots_;
    struct PendingLoad {
        std::string address;
        Future<bool> done;
    };
    std::vector<PendingLoad> pendingLoads_;
    std::vector<std::function<void()>> steps_[3];
    Scheduler scheduler_;
    Subject<ScriptEvent> scriptEvents_;
    double deltaTime_ = 0;
    double time_ = 0;
    int64_t frame_ = 0;
    uint64_t freed_ = 0;  // counts the times component memory was freed
    bool inFrame_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool tornDown_ = false;
};

}  // namespace Quillon::Platform
