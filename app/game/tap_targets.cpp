/*
 * Tells where a tap would land by two tests: the raycast names the front-most object at a point,
 * and a walk up its parents looks for an enabled PointerEventTrigger. VisibleTapTargets runs both
 * over the active objects and keeps one target per listener; TapReaches runs them for one object
 * and one point, and words the first that fails.
 */
#include "app/game/tap_targets.h"

#include <set>

#include "platform/input/pointer_event_trigger.h"

namespace Quillon::Game {

namespace {

bool IsWithin(const Platform::GameObject* o, const Platform::GameObject& ancestor) {
    for (; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

// A disabled trigger is passed over and the walk goes on, so an enabled one further up still takes
// the tap.
const Platform::GameObject* ListenerOf(const Platform::GameObject* hit) {
    for (const Platform::GameObject* o = hit; o; o = o->Parent())
        if (const auto* t = o->GetComponent<Platform::PointerEventTrigger>(); t && t->IsActiveAndEnabled()) return o;
    return nullptr;
}

}  // namespace

std::vector<TapTarget> VisibleTapTargets(const Platform::World& world, const Platform::PointerInput& pointer) {
    std::vector<TapTarget> targets;
    std::set<const Platform::GameObject*> listeners;
    const Platform::Vector2 screen = pointer.ScreenSize();
    world.ForEachActiveObject([&](Platform::GameObject& o) {
        if (o.IsDestroyRequested()) return false;
        // The listener first: a raycast walks the whole world, and most objects have no listener
        // or one that an earlier object already stands for.
        const Platform::GameObject* listener = ListenerOf(&o);
        if (!listener || listeners.contains(listener)) return false;
        const auto point = pointer.ScreenPointOf(o);
        if (!point || point->x < 0 || point->y < 0 || point->x >= screen.x || point->y >= screen.y) return false;
        // The hit must be the object itself: a child lying over its parent's centre is judged at
        // its own turn.
        if (pointer.Raycast(*point) != &o) return false;
        // Marked only once an object has passed, so one whose centre is covered leaves the
        // listener to a later object.
        listeners.insert(listener);
        targets.push_back({o.Path(), *point, listener->Path()});
        return false;
    });
    return targets;
}

std::string TapReaches(const Platform::PointerInput& pointer, const Platform::GameObject& target, Platform::Vector2 at) {
    const Platform::GameObject* hit = pointer.Raycast(at);
    if (!hit) return "'" + target.Path() + "' has no hit area at its centre (give it a raycast-target Image or a BoxCollider2D)";
    if (!IsWithin(hit, target)) {
        if (IsWithin(&target, *hit)) return "'" + target.Path() + "' has no hit area of its own: the tap lands on '" + hit->Path() + "'";
        return "'" + target.Path() + "' is covered by '" + hit->Path() + "'";
    }
    if (!ListenerOf(hit)) return "nothing listens to a tap on '" + target.Path() + "'";
    return {};
}

}  // namespace Quillon::Game
