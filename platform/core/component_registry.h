// The registry of component types that content files may name: a factory and one descriptor per
// authored field. The same descriptors read a field from content, clone it into each instance of
// a prototype, and drive the content validator.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_copies.h"
#include "platform/core/ref.h"

namespace Quillon::Platform {

class GameObject;
class JsonView;
struct ObjectPrototype;
struct ReadContext;

// Maps a content id ("door" for "#door") to the object built for it in the same file.
using RefResolver = std::function<GameObject*(const std::string& id)>;

// One "#id" reference found in authored data, with what the referenced object must carry.
struct RefUse {
    std::string field;
    std::string id;
    std::string expected;  // "object" or a component type name
    std::function<bool(const ObjectPrototype&)> matches;
};

struct FieldInfo {
    std::string name;
    std::string kind;  // for messages and the validator: "int", "list of StateSet", ...
    // The JSON Schema of its values, as JSON text (editors complete and check fields with it). Made
    // when asked: only the content tool asks, and making every field's at registration cost the
    // game 1.5 ms of each start.
    std::function<std::string()> schema;
    std::function<void(Component&, JsonView, ReadContext&)> read;
};

struct ComponentTypeInfo {
    std::string name;      // the name content files use
    std::string fullName;  // namespace-qualified, for diagnostics
    // A fresh, default-initialised component of this type (see ComponentBuilder for the rule that
    // makes that enough).
    std::unique_ptr<Component> (*create)() = nullptr;
    // The same initialisation in storage of `size` bytes aligned for the type, for checks of it.
    Component* (*construct)(void* memory) = nullptr;
    std::size_t size = 0;
    std::size_t align = 0;
    std::vector<FieldInfo> fields;
    // The authored fields' copy from a prototype to an instance, composed from the same Field
    // registrations as `fields`.
    FieldCopies copies;
    // Resolves "#id" references of one instance (absent when the type has none).
    std::function<void(Component&, const RefResolver&)> resolveRefs;
    // Lists the "#id" references of a prototype so the loader can report dangling ones.
    std::function<void(const Component&, std::vector<struct RefUse>&)> listRefs;

    // A fresh component with the prototype's enabled flag and authored fields: what content can
    // set is exactly what the descriptors copy, so nothing else needs a copy of its own.
    std::unique_ptr<Component> Clone(const Component& prototype) const {
        std::unique_ptr<Component> c = create();
        CopyAuthored(*c, prototype);
        return c;
    }
    // The same into a fresh component made by `construct`.
    void CopyAuthored(Component& c, const Component& prototype) const {
        c.SetEnabled(prototype.Enabled());  // no owner yet: only the flag
        copies.Apply(c, prototype);
    }

    const FieldInfo* FindField(const std::string& field) const {
        for (const auto& f : fields)
            if (f.name == field) return &f;
        return nullptr;
    }
};

class ComponentRegistry {
public:
    // The process-wide registry; each library adds its types through its Register...() function.
    static ComponentRegistry& Instance();

    ComponentTypeInfo& Add(ComponentTypeInfo info);
    const ComponentTypeInfo* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<ComponentTypeInfo>> types_;
};

}  // namespace Quillon::Platform
