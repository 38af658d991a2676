// Scene objects: name, tag, active flag, hierarchy, transform and an ordered list of components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace Quillon::Platform {

class World;
struct Scene;

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    // An object built from content is one block with room for its authored components after it
    // (`Room` bytes), so a view's objects are made, walked and freed with their components as one.
    struct Room {
        std::size_t bytes;
    };
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void* operator new(std::size_t size, Room room) { return ::operator new(size + room.bytes); }
    static void operator delete(void* p) { ::operator delete(p); }
    static void operator delete(void* p, Room) { ::operator delete(p); }
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int32_t InstanceId() const { return instanceId_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyRequested() const { return destroyRequested_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* Parent() const { return parent_; }
    GameObject& Root();
    size_t ChildCount() const { return children_.size(); }
    GameObject& Child(size_t index) const { return *children_.at(index); }
    // Moves this object under `parent` (nullptr: a root of the scene it belongs to).
    void SetParent(GameObject* parent);
    // Direct child by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;
    // "Root/Child/Grandchild".
    std::string Path() const;
    Scene* OwningScene() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        T* c = new T(std::forward<Args>(args)...);
        Attach(ComponentPtr(c));
        return *c;
    }
    Component& AddComponent(std::unique_ptr<Component> c) { return Attach(ComponentPtr(c.release())); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst([&](const GameObject& o) {
            if (found || (!includeInactive && !o.ActiveInHierarchy())) return false;
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitDepthFirst([&](const GameObject& o) {
            if (!includeInactive && !o.ActiveInHierarchy()) return false;
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<ComponentPtr>& Components() const { return components_; }

    World& world() const { return world_; }
    const LifeToken& Life() const { return life_; }
    // The subscriptions that end when this object is destroyed, after its components' steps.
    SubscriptionBag& Subscriptions() { return subscriptions_; }
    // Runs `action` when this object is destroyed (linked tweens), after its subscriptions end.
    void OnDestroyDo(std::function<void()> action) { subscriptions_.AddEndAction(std::move(action)); }

    // Visits this object and its descendants; `visit` returns false to skip an object's children.
    void VisitDepthFirst(const std::function<bool(const GameObject&)>& visit) const;

private:
    friend class World;
    friend class Component;

    Component& Attach(ComponentPtr c);
    void RefreshActiveInHierarchy(bool parentActive);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_{*this};
    // From here on what the world's walks read of every object (flags, hierarchy, components,
    // life), side by side, so a walk over a large view touches two or three cache lines of each
    // object rather than four or five. The last members go first: the life, then the handles,
    // the components and the children, while everything above is still there.
    int32_t instanceId_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set true when the object enters an active hierarchy
    bool destroyRequested_ = false;
    bool ended_ = false;  // its components' destroyed steps have run; only the memory is left
    bool building_ = false;  // under construction by the content loader: life points wait
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // for roots
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<ComponentPtr> components_;
    SubscriptionBag subscriptions_;
    LifeToken life_;
};

}  // namespace Quillon::Platform
