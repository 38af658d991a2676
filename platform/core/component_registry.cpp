#include "platform/core/component_registry.h"

#include <stdexcept>
#include <typeinfo>

namespace Quillon::Platform {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentTypeInfo& ComponentRegistry::Add(ComponentTypeInfo info) {
    auto& slot = types_[info.name];
    if (!slot) {
        slot = std::make_unique<ComponentTypeInfo>(std::move(info));
        return *slot;
    }
    // Registering the same type twice (two Register calls) keeps the first descriptor. Another
    // type under a name already taken would silently lose to the first, and content naming it
    // would get the wrong component: that is a fault of the program, refused where it happens.
    const std::unique_ptr<Component> existing = slot->create();
    const std::unique_ptr<Component> incoming = info.create();
    if (typeid(*existing) != typeid(*incoming))
        throw std::logic_error("component type name '" + info.name + "' is taken by " + slot->fullName +
                               "; " + info.fullName + " needs a name of its own");
    return *slot;
}

const ComponentTypeInfo* ComponentRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : types_) out.push_back(name);
    return out;
}

}  // namespace Quillon::Platform
