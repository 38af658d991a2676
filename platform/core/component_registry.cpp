#include "platform/core/component_registry.h"

#include <stdexcept>

namespace Quillon::Platform {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentTypeInfo& ComponentRegistry::Add(ComponentTypeInfo info) {
    auto& slot = types_[info.name];
    // Registering the same type twice (two Register calls) keeps the first descriptor.
    if (!slot) slot = std::make_unique<ComponentTypeInfo>(std::move(info));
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
