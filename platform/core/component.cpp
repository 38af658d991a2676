#include "platform/core/component.h"

#include <typeinfo>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace Quillon::Platform {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::OnUpdate() { owner_->world().OnNoUpdateStep(typeid(*this)); }

bool Component::IsActiveAndEnabled() const {
    return owner_ && enabled_ && !destroyed_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->world().OnEnabledChanged(*this);
}

}  // namespace Quillon::Platform
