// The base of every behaviour attached to a scene object. Its virtual steps are the fixed life
// points of the engine; the World calls them in the order of the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/subscription.h"

namespace Quillon::Platform {

class Component;
class GameObject;
class Transform;
class World;

// How an object lets a component go: one made on its own is deleted; one built inside its
// object's own block (World::BuildObjects) is only destroyed, and its memory goes with the object.
struct ComponentDeleter {
    void operator()(Component* c) const noexcept;
};
using ComponentPtr = std::unique_ptr<Component, ComponentDeleter>;

class Component {
public:
    Component() = default;
    // Instances of prototypes are cloned field by field from the registered descriptors.
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    bool HasOwner() const { return owner_ != nullptr; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsCreated() const { return created_; }

    // The token handles use to notice destruction.
    const LifeToken& Life() const { return life_; }
    // The subscriptions that end when this component is destroyed, right after its destroyed step.
    SubscriptionBag& Subscriptions() { return subscriptions_; }
    // Runs `action` when this component is destroyed (timers, tasks it started), after its
    // subscriptions have ended.
    void OnDestroyDo(std::function<void()> action) { subscriptions_.AddEndAction(std::move(action)); }

protected:
    // Once, when the component first becomes part of an active hierarchy.
    virtual void OnCreated() {}
    // Each time the component becomes active and enabled, and the opposite.
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    // Once, at the start of the first frame it is active and enabled in, before any per-frame step.
    virtual void OnStart() {}
    // Each frame. This base step only tells the world that the type has no step of its own, so the
    // per-frame walk leaves out its components from then on; an override does not call it.
    virtual void OnUpdate();
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
    // Once, when the component or its object is destroyed (only if it was created).
    virtual void OnDestroyed() {}

private:
    friend class GameObject;
    friend class World;
    friend struct ComponentDeleter;

    // The owner and the flags first: the per-frame walk reads them beside the vtable pointer.
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;  // OnEnabled ran and OnDisabled has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;  // destruction requested
    bool ended_ = false;      // its destroyed step has run; only the memory is left
    bool inObjectBlock_ = false;  // built in its object's block, which frees the memory
    LifeToken life_;
    SubscriptionBag subscriptions_;
};

inline void ComponentDeleter::operator()(Component* c) const noexcept {
    if (c->inObjectBlock_)
        c->~Component();
    else
        delete c;
}

}  // namespace Quillon::Platform
