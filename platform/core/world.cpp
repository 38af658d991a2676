#include "platform/core/world.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/component_registry.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"

namespace Quillon::Platform {
namespace {
void LogTaskError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled error in a task: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled error in a task");
    }
}
// "OnStart of Root/Child" for error lines.
auto At(const char* point, const Component& c) {
    return [point, &c] { return std::string("Error in ") + point + " of " + (c.HasOwner() ? c.gameObject().Path() : std::string("?")); };
}

// An object built from content and its authored components are one block: the components lie
// after the object, each at its alignment (a type aligned beyond what operator new gives is made
// on its own).
constexpr std::size_t kBlockAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
std::size_t AlignUp(std::size_t n, std::size_t align) { return (n + align - 1) / align * align; }
bool InObjectBlock(const ComponentTypeInfo& type) { return type.align != 0 && type.align <= kBlockAlign; }
// Where a component of `type` goes in a block whose first `end` bytes are taken; `end` moves past it.
std::size_t PlaceInBlock(std::size_t& end, const ComponentTypeInfo& type) {
    const std::size_t at = AlignUp(end, type.align);
    end = at + type.size;
    return at;
}
std::size_t RoomFor(const ObjectPrototype& p) {
    std::size_t end = sizeof(GameObject);
    for (const auto& cp : p.components)
        if (InObjectBlock(*cp.type)) PlaceInBlock(end, *cp.type);
    return end - sizeof(GameObject);
}

}  // namespace

World::World()
    : persistentScene_(std::make_unique<Scene>(Scene{"DontDestroyOnLoad", true, {}})),
      activeScene_(std::make_unique<Scene>(Scene{"Untitled", false, {}})) {}

World::~World() { TearDown(); }

void World::RequireNoFrame(const char* call, const char* instead) const {
    if (inFrame_) throw FrameRuleError(std::string(call) + " is refused while a frame runs: " + instead);
}

void World::TearDown() {
    if (tornDown_) return;
    RequireNoFrame("TearDown", "a run ends between frames");
    tornDown_ = true;
    for (auto& r : roots_)
        if (r->handle) r->handle.destroy();
    roots_.clear();
    TearDownScene(*activeScene_);
    TearDownScene(*persistentScene_);
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    if (parent) {
        obj->parent_ = parent;
        obj->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(obj));
    } else {
        obj->scene_ = activeScene_.get();
        obj->activeInHierarchy_ = true;
        activeScene_->roots.push_back(std::move(obj));
    }
    return ref;
}

void World::Destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyObjects_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    destroyComponents_.emplace_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.Root();
    if (root.scene_ == persistentScene_.get()) return;
    Scene* from = root.scene_;
    if (!from) return;
    auto it = std::find_if(from->roots.begin(), from->roots.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == from->roots.end()) return;
    root.scene_ = persistentScene_.get();
    persistentScene_->roots.push_back(std::move(*it));
    from->roots.erase(it);
}

// ---------------------------------------------------------------- life points

// The call itself stays small enough to inline into every walk over components; what a fault
// costs (naming the object, logging) is out of line.
template <auto Step, class... Args>
inline void World::CallLifePoint(const char* point, Component& c, Args... args) {
    try {
        (c.*Step)(args...);
    } catch (...) {
        LogLifePointFault(point, c, std::current_exception());
    }
}

void World::LogLifePointFault(const char* point, const Component& c, const std::exception_ptr& fault) {
    Guarded(At(point, c), [&] { std::rethrow_exception(fault); });
}

void World::Enable(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    CallLifePoint<&Component::OnEnabled>("OnEnabled", c);
}

void World::Disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    CallLifePoint<&Component::OnDisabled>("OnDisabled", c);
}

void World::OnComponentAttached(Component& c) {
    GameObject& o = *c.owner_;
    if (!o.activeInHierarchy_ || c.destroyed_) return;
    if (!c.created_) {
        c.created_ = true;
        live_.push_back(LiveEntry(c));
        CallLifePoint<&Component::OnCreated>("OnCreated", c);
    }
    if (c.enabled_ && o.activeInHierarchy_ && !c.destroyed_) Enable(c);
    if (c.enabled_ && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back({&c, c.Life()});
    }
}

void World::OnEnabledChanged(Component& c) {
    const GameObject& o = *c.owner_;
    if (o.building_ || !o.activeInHierarchy_ || !c.created_ || c.ended_) return;
    if (c.enabled_ && !c.enabledCalled_) {
        Enable(c);
        if (!c.started_) OnComponentAttached(c);
    } else if (!c.enabled_) {
        Disable(c);
    }
}

void World::EndComponent(Component& c) {
    if (c.ended_) return;
    c.ended_ = true;
    c.destroyed_ = true;
    Disable(c);
    if (c.created_) CallLifePoint<&Component::OnDestroyed>("OnDestroyed", c);
    Guarded(At("a subscription", c), [&] { c.subscriptions_.EndAll(); });
    for (auto& d : c.subscriptions_.TakeEndActions()) Guarded(At("a disposer", c), d);
}

void World::EndObject(GameObject& o) {
    if (o.ended_) return;
    o.ended_ = true;
    o.destroyRequested_ = true;
    // By index: a destroyed step may still attach a component, which then ends as well.
    for (size_t i = 0; i < o.components_.size(); ++i) EndComponent(*o.components_[i]);
    const auto where = [&o] { return "Error in a disposer of " + o.Path(); };
    Guarded(where, [&] { o.subscriptions_.EndAll(); });
    for (auto& d : o.subscriptions_.TakeEndActions()) Guarded(where, d);
}

void World::RunCreation(const std::vector<GameObject*>& roots) {
    // Every component of the new hierarchy is created before any of them is enabled or started.
    std::vector<Component*> fresh;
    for (GameObject* root : roots)
        root->VisitDepthFirst([&](const GameObject& o) {
            if (!o.activeInHierarchy_) return false;
            for (const auto& c : o.components_)
                if (!c->created_ && !c->destroyed_) fresh.push_back(c.get());
            return true;
        });
    for (Component* c : fresh) {
        c->created_ = true;
        live_.push_back(LiveEntry(*c));
    }
    std::vector<Ref<Component>> refs(fresh.begin(), fresh.end());
    for (auto& r : refs)
        if (Component* c = r.Get(); c && !c->destroyed_) CallLifePoint<&Component::OnCreated>("OnCreated", *c);
    for (auto& r : refs)
        if (Component* c = r.Get()) OnComponentAttached(*c);
}

void World::OnActivated(GameObject& root) {
    std::vector<GameObject*> roots{&root};
    RunCreation(roots);
    // Components created earlier and merely deactivated get their enabled step again.
    std::vector<Ref<Component>> again;
    root.VisitDepthFirst([&](const GameObject& o) {
        if (!o.activeInHierarchy_) return false;
        for (const auto& c : o.components_)
            if (c->created_ && c->enabled_ && !c->enabledCalled_ && !c->destroyed_) again.emplace_back(c.get());
        return true;
    });
    for (auto& r : again)
        if (Component* c = r.Get()) OnComponentAttached(*c);
}

void World::OnDeactivated(GameObject& root) {
    std::vector<Ref<Component>> going;
    root.VisitDepthFirst([&](const GameObject& o) {
        for (const auto& c : o.components_)
            if (c->enabledCalled_) going.emplace_back(c.get());
        return true;
    });
    for (auto& r : going)
        if (Component* c = r.Get()) Disable(*c);
}

// ---------------------------------------------------------------- content

void World::BuildObjects(const std::vector<const ObjectPrototype*>& prototypes, GameObject* parent, Scene* scene,
                         std::vector<GameObject*>& created) {
    std::unordered_map<std::string, GameObject*> ids;
    // The objects built here, and those of them with a component that holds references: only
    // those are read again to resolve them, so a tree without references is walked once less.
    struct Pending {
        GameObject* object;
        const ObjectPrototype* proto;
    };
    std::vector<GameObject*> built;
    std::vector<Pending> withRefs;
    std::function<GameObject&(const ObjectPrototype&, GameObject*)> build = [&](const ObjectPrototype& p,
                                                                                 GameObject* under) -> GameObject& {
        if (p.instanceOf) {
            std::vector<GameObject*> inner;
            BuildObjects({&p.instanceOf->root}, under, scene, inner);
            GameObject& o = *inner.front();
            o.name_ = p.name;
            o.activeSelf_ = p.active;
            if (p.overridesPlacement) {
                o.transform_.SetLocalPosition(p.position);
                o.transform_.SetLocalEulerAngles(p.euler);
                o.transform_.SetLocalScale(p.scale);
                if (p.rect) o.transform_.EnsureRect() = *p.rect;
            }
            if (!p.contentId.empty()) ids.emplace(p.contentId, &o);
            return o;
        }
        std::unique_ptr<GameObject> obj(new (GameObject::Room{RoomFor(p)}) GameObject(*this, p.name));
        GameObject& o = *obj;
        o.building_ = true;
        o.tag_ = p.tag;
        o.activeSelf_ = p.active;
        o.transform_.SetLocalPosition(p.position);
        o.transform_.SetLocalEulerAngles(p.euler);
        o.transform_.SetLocalScale(p.scale);
        if (p.rect) o.transform_.EnsureRect() = *p.rect;
        if (under) {
            o.parent_ = under;
            under->children_.push_back(std::move(obj));
        } else {
            o.scene_ = scene;
            scene->roots.push_back(std::move(obj));
        }
        if (!p.contentId.empty()) ids.emplace(p.contentId, &o);
        o.components_.reserve(p.components.size());
        std::byte* const block = reinterpret_cast<std::byte*>(&o);
        std::size_t end = sizeof(GameObject);
        bool refs = false;
        for (const auto& cp : p.components) {
            const ComponentTypeInfo& type = *cp.type;
            refs = refs || type.resolveRefs;
            if (!InObjectBlock(type)) {
                o.Attach(ComponentPtr(type.Clone(*cp.value).release()));
                continue;
            }
            Component* c = type.construct(block + PlaceInBlock(end, type));
            c->inObjectBlock_ = true;
            ComponentPtr owned(c);
            type.CopyAuthored(*c, *cp.value);
            o.Attach(std::move(owned));
        }
        built.push_back(&o);
        if (refs) withRefs.push_back({&o, &p});
        o.children_.reserve(p.children.size());
        for (const auto& child : p.children) build(child, &o);
        return o;
    };
    for (const ObjectPrototype* p : prototypes) created.push_back(&build(*p, parent));

    // References between objects of the same file resolve against this instance's objects.
    const RefResolver resolver = [&](const std::string& id) -> GameObject* {
        auto it = ids.find(id);
        return it == ids.end() ? nullptr : it->second;
    };
    for (const Pending& pending : withRefs) {
        for (size_t i = 0; i < pending.proto->components.size(); ++i) {
            const ComponentTypeInfo& type = *pending.proto->components[i].type;
            if (type.resolveRefs) type.resolveRefs(*pending.object->components_[i], resolver);
        }
    }
    for (GameObject* o : built) o->building_ = false;
    for (GameObject* root : created) {
        const bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : true;
        root->RefreshActiveInHierarchy(parentActive);
    }
}

GameObject& World::Instantiate(const ObjectPrototype& prototype, GameObject* parent) {
    std::vector<GameObject*> created;
    BuildObjects({&prototype}, parent, activeScene_.get(), created);
    RunCreation(created);
    return *created.front();
}

GameObject& World::Instantiate(const std::string& templateAddress, GameObject* parent) {
    if (!content_) throw std::logic_error("Instantiate(" + templateAddress + "): no content source");
    const std::shared_ptr<const Template> t = content_->LoadTemplate(templateAddress);
    return Instantiate(t->root, parent);
}

// ---------------------------------------------------------------- scenes

Future<bool> World::LoadScene(const std::string& address) {
    Future<bool> done;
    pendingLoads_.push_back({address, done});
    return done;
}

void World::LoadSceneNow(const ScenePrototype& scene) {
    RequireNoFrame("LoadSceneNow", "LoadScene replaces the scene at the end of the frame");
    ReplaceScene(scene);
}

void World::ReplaceScene(const ScenePrototype& scene) {
    TearDownScene(*activeScene_);
    activeScene_ = std::make_unique<Scene>(Scene{scene.address, false, {}});
    std::vector<const ObjectPrototype*> protos;
    for (const auto& o : scene.objects) protos.push_back(&o);
    std::vector<GameObject*> created;
    BuildObjects(protos, nullptr, activeScene_.get(), created);
    RunCreation(created);
}

void World::ApplyPendingSceneLoad() {
    while (!pendingLoads_.empty()) {
        // Only the last request of a frame matters; earlier ones are superseded.
        std::vector<PendingLoad> loads = std::move(pendingLoads_);
        pendingLoads_.clear();
        for (size_t i = 0; i + 1 < loads.size(); ++i) loads[i].done.Complete(false);
        PendingLoad& load = loads.back();
        std::shared_ptr<const ScenePrototype> scene;
        try {
            if (!content_) throw std::runtime_error("no content source");
            scene = content_->LoadScene(load.address);
        } catch (const std::exception& e) {
            Log::Error("Scene '" + load.address + "' could not be loaded: " + e.what());
            load.done.Complete(false);
            continue;
        }
        ReplaceScene(*scene);
        load.done.Complete(true);
    }
}

void World::TearDownScene(Scene& scene) {
    // The roots end last first while every one of them is still in the scene (an ending step
    // may look another root up); roots made by ending steps end in a further round. The memory
    // goes at once at the end, so teardown stays linear in the objects.
    for (;;) {
        std::vector<Ref<GameObject>> pending;
        for (auto it = scene.roots.rbegin(); it != scene.roots.rend(); ++it)
            if (!(*it)->ended_) pending.emplace_back(it->get());
        if (pending.empty()) break;
        for (auto& ref : pending)
            if (GameObject* root = ref.Get()) DestroyTree(*root);
    }
    scene.roots.clear();
    ++freed_;
    std::erase_if(live_, [](const Live& l) { return l.life.expired(); });
}

void World::DestroyTree(GameObject& object) {
    object.destroyRequested_ = true;
    // An object without children ends alone: no list of handles to keep its tree checked (a
    // scene's teardown ends thousands of such roots).
    if (object.children_.empty()) {
        EndObject(object);
        return;
    }
    std::vector<Ref<GameObject>> order;
    object.VisitDepthFirst([&](const GameObject& o) {
        order.emplace_back(const_cast<GameObject*>(&o));
        return true;
    });
    for (auto& ref : order)
        if (GameObject* o = ref.Get()) EndObject(*o);
}

// ---------------------------------------------------------------- searches

void World::ForEachActiveObject(const std::function<bool(GameObject&)>& visit) const {
    bool stop = false;
    for (const Scene* scene : {persistentScene_.get(), activeScene_.get()}) {
        for (size_t i = 0; i < scene->roots.size() && !stop; ++i) {
            scene->roots[i]->VisitDepthFirst([&](const GameObject& o) {
                if (stop || !o.activeInHierarchy_ || o.destroyRequested_) return false;
                stop = visit(const_cast<GameObject&>(o));
                return !stop;
            });
        }
    }
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachActiveObject([&](GameObject& o) {
        if (o.tag_ == tag) found = &o;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachActiveObject([&](GameObject& o) {
        if (o.tag_ == tag) out.push_back(&o);
        return false;
    });
    return out;
}

GameObject* World::FindByName(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachActiveObject([&](GameObject& o) {
        if (o.name_ == name) found = &o;
        return found != nullptr;
    });
    return found;
}

// ---------------------------------------------------------------- frame loop

void World::AddFrameStep(FrameStep step, std::function<void()> work) {
    steps_[static_cast<int>(step)].push_back(std::move(work));
}

void World::Tick(double deltaSeconds) {
    RequireNoFrame("Tick", "frames do not nest");
    inFrame_ = true;
    struct FrameEnd {
        bool& inFrame;
        ~FrameEnd() { inFrame = false; }
    } frameEnd{inFrame_};
    // A paused application runs no frame: no time passes, and no updates, timers, tweens, tasks
    // or pointer events run until it resumes. Only the last picture may be drawn again.
    if (paused_) {
        RunSteps(FrameStep::Draw);
        return;
    }
    ++frame_;
    deltaTime_ = deltaSeconds;
    time_ += deltaSeconds;
    scheduler_.SetClock(frame_, time_);
    scheduler_.RunPosted();                                                  // 1
    RunSteps(FrameStep::Pointer);                                            // 2
    RunStarts();                                                             // 3
    RunUpdates();                                                            // 4
    scheduler_.RunDue(frame_, time_);                                        // 5
    ReapTasks();
    RunSteps(FrameStep::Tweens);                                             // 6
    RunDestruction();                                                        // 7
    ApplyPendingSceneLoad();
    ReapTasks();
    RunSteps(FrameStep::Draw);                                               // 8
}

namespace {
bool InDestroyedTree(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o->IsDestroyRequested()) return true;
    return false;
}
}  // namespace

void World::WaitForWork(double step, std::chrono::microseconds longest) {
    if (!startQueue_.empty() || !pendingLoads_.empty() || scheduler_.HasDue(frame_ + 1, time_ + step)) return;
    scheduler_.WaitForPosted(longest);
}

void World::RunSteps(FrameStep step) {
    static const char* names[] = {"the pointer step", "the tween step", "the draw step"};
    for (auto& work : steps_[static_cast<int>(step)])
        Guarded([&] { return std::string("Error in ") + names[static_cast<int>(step)]; }, work);
}

void World::RunStarts() {
    // The queue runs from a second list it is swapped with, so neither gives its room back: a new
    // view's thousands of starts would otherwise regrow the list from nothing on every move.
    std::vector<Live>& queue = startsRunning_;
    queue.swap(startQueue_);
    // A scene about to be replaced at the end of this frame has not started yet: its objects do
    // not start now (their starts would act on the next scene's data), and they wait in the queue
    // in case the replacement fails.
    const bool replacing = !pendingLoads_.empty();
    for (const Live& l : queue) {
        if (l.life.expired()) continue;
        Component& c = *l.component();
        if (replacing && c.owner_->OwningScene() == activeScene_.get()) {
            startQueue_.push_back(l);
            continue;
        }
        c.startQueued_ = false;
        if (c.started_ || c.destroyed_) continue;
        // An object that asked for its own destruction before its first frame (a second copy of
        // a singleton service) never starts, so it cannot act twice.
        if (InDestroyedTree(c.gameObject())) continue;
        if (!c.IsActiveAndEnabled()) continue;  // queued again when it is activated
        c.started_ = true;
        CallLifePoint<&Component::OnStart>("OnStart", c);
    }
    queue.clear();
}

void World::RunUpdates() {
    // The walk covers the components live at its start. Nothing frees a component during it (see
    // Tick), so the life of each is re-checked only once something has been.
    const size_t count = live_.size();
    const uint64_t freedBefore = freed_;
    for (size_t i = 0; i < count; ++i) {
        if (!live_[i].Updates() || (freed_ != freedBefore && live_[i].life.expired())) continue;
        Component& c = *live_[i].component();
        if (c.started_ && !c.destroyed_ && c.enabled_ && c.owner_->activeInHierarchy_)
            CallLifePoint<&Component::OnUpdate>("OnUpdate", c);
    }
}

World::Live World::LiveEntry(Component& c) const {
    Live entry(&c, c.Life());
    if (noUpdateTypes_.contains(&typeid(c))) entry.StopUpdates();
    return entry;
}

void World::OnNoUpdateStep(const std::type_info& type) {
    if (!noUpdateTypes_.insert(&type).second) return;
    // Once per type: the components of it made so far are left out as well.
    for (Live& l : live_)
        if (l.Updates() && !l.life.expired() && typeid(*l.component()) == type) l.StopUpdates();
}

void World::RunDestruction() {
    bool any = false;
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        any = true;
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            EndComponent(*c);
            std::erase_if(c->owner_->components_, [&](const auto& p) { return p.get() == c; });
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        std::vector<GameObject*> ended;
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) {
                DestroyTree(*o);
                ended.push_back(o);
            }
        // Each list that held an ended object is swept once, however many it held; an object
        // under an ended parent goes with that parent.
        std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
        for (GameObject* o : ended) {
            if (GameObject* p = o->parent_) {
                if (!p->ended_) lists.push_back(&p->children_);
            } else if (Scene* s = o->scene_) {
                lists.push_back(&s->roots);
            }
        }
        std::sort(lists.begin(), lists.end());
        lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
        for (auto* list : lists) std::erase_if(*list, [](const auto& o) { return o->ended_; });
        ++freed_;
    }
    if (any) std::erase_if(live_, [](const Live& l) { return l.life.expired(); });
}

// ---------------------------------------------------------------- tasks

void World::StartTask(Task<void> task, const Component* owner) {
    auto root = std::make_shared<TaskRoot>();
    root->scheduler = &scheduler_;
    if (owner) {
        root->owner = owner->Life();
        root->hasOwner = true;
    }
    auto handle = task.Release();
    handle.promise().root = root;
    root->handle = handle;
    roots_.push_back(root);
    handle.resume();
    if (root->done) ReapTasks();
}

void World::ReapTasks() {
    std::erase_if(roots_, [](const std::shared_ptr<TaskRoot>& r) {
        if (r->Alive()) return false;
        if (r->done && r->error) LogTaskError(r->error);
        r->handle.destroy();
        r->handle = {};
        return true;
    });
}

// ---------------------------------------------------------------- application events

void World::ForEachComponent(const std::function<void(Component&)>& fn) const {
    std::vector<Ref<Component>> targets;
    for (const Live& l : live_)
        if (!l.life.expired()) targets.emplace_back(l.component());
    for (auto& r : targets)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) fn(*c);
}

void World::SetPaused(bool paused) {
    paused_ = paused;
    ForEachComponent([paused](Component& c) { CallLifePoint<&Component::OnPause>("OnPause", c, paused); });
}

void World::Quit() {
    quitRequested_ = true;
    ForEachComponent([](Component& c) { CallLifePoint<&Component::OnQuit>("OnQuit", c); });
}

}  // namespace Quillon::Platform
