// Object trees as parsed from content (scene files and templates), ready to be instantiated any
// number of times. Components here are authored values that are cloned per instance.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace Quillon::Platform {

struct ComponentTypeInfo;

struct ComponentPrototype {
    const ComponentTypeInfo* type = nullptr;
    std::unique_ptr<Component> value;
};

struct ObjectPrototype {
    std::string name;
    std::string contentId;  // the "id" other fields of the same file refer to as "#id"
    std::string tag = "Untagged";
    bool active = true;
    Vector3 position;
    Vector3 euler;
    Vector3 scale = Vector3::One();
    std::optional<RectData> rect;
    std::vector<ComponentPrototype> components;
    std::vector<ObjectPrototype> children;
};

// A template file: one object tree.
struct Template {
    std::string address;
    ObjectPrototype root;
};

// A scene file: its root objects.
struct ScenePrototype {
    std::string address;
    std::vector<ObjectPrototype> objects;
};

// Where the World gets scenes and templates by address (built-in folder, remote content cache).
class ContentSource {
public:
    virtual ~ContentSource() = default;
    // Both throw ContentError (naming the address) when the content is missing or malformed.
    virtual std::shared_ptr<const ScenePrototype> LoadScene(const std::string& address) = 0;
    virtual std::shared_ptr<const Template> LoadTemplate(const std::string& address) = 0;
};

}  // namespace Quillon::Platform
