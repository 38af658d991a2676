#include "platform/core/game_object.h"

#include <algorithm>
#include <atomic>

#include "platform/core/world.h"

namespace Quillon::Platform {
namespace {
std::atomic<int32_t> g_nextInstanceId{1};
}

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), instanceId_(g_nextInstanceId.fetch_add(1)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

Scene* GameObject::OwningScene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

Component& GameObject::Attach(ComponentPtr c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (!building_) world_.OnComponentAttached(ref);
    return ref;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (building_) return;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr);
    const bool was = activeInHierarchy_;
    RefreshActiveInHierarchy(parentActive);
    if (!was && activeInHierarchy_) world_.OnActivated(*this);
    if (was && !activeInHierarchy_) world_.OnDeactivated(*this);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& c : children_) c->RefreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("SetParent: an object cannot become its own descendant");
    Scene* scene = OwningScene();
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (parent_)
        take(parent_->children_);
    else if (scene)
        take(scene->roots);
    if (!self) throw std::logic_error("SetParent: object is not part of a scene");
    const bool was = activeInHierarchy_;
    if (parent) {
        parent_ = parent;
        scene_ = nullptr;
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_ = scene;
        scene->roots.push_back(std::move(self));
    }
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (!was && activeInHierarchy_) world_.OnActivated(*this);
    if (was && !activeInHierarchy_) world_.OnDeactivated(*this);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name_ == part && !c->destroyRequested_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::VisitDepthFirst(const std::function<bool(const GameObject&)>& visit) const {
    if (!visit(*this)) return;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->VisitDepthFirst(visit);
}

}  // namespace Quillon::Platform
