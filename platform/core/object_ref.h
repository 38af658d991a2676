// Authored references to other objects or components of the same content file ("#id"), resolved
// against each instance when a scene or template is instantiated.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace Quillon::Platform {

struct ObjectRef {
    std::string id;  // content id without '#'; empty for "no object"
    Ref<GameObject> target;

    ObjectRef() = default;
    ObjectRef(GameObject* object) : target(object) {}
    GameObject* Get() const { return target.Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    GameObject* operator->() const { return &target.Checked(); }
};

template <class T>
struct ComponentRef {
    std::string id;
    Ref<T> target;

    ComponentRef() = default;
    ComponentRef(T* component) : target(component) {}
    T* Get() const { return target.Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &target.Checked(); }
};

// An asset named by address (sprite, clip, template, script); loaded through the content store.
template <class T>
struct AssetRef {
    std::string address;
    bool Empty() const { return address.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

}  // namespace Quillon::Platform
