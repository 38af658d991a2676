/*
 * Turns the host's presses, moves and releases into pointer events on game objects. The host's
 * calls are queued, and the Pointer step of a frame works through them in order: a press finds its
 * handlers by raycast and opens a Contact, moves may turn that into a drag, and the release closes
 * it and may send a click. Canvases are searched before colliders. Handlers can close the gate (an
 * enabled dispatcher) or destroy objects, so both are checked again between events. The same
 * geometry also answers where an object or a hit area is on the screen.
 */
#include "platform/input/pointer_input.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/content/field_codec.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/device/device_services.h"
#include "platform/input/pointer_event_trigger.h"
#include "platform/scene2d/camera_projection.h"
#include "platform/scene2d/components2d.h"
#include "platform/scene2d/ui_layout.h"

namespace Quillon::Platform {

namespace {


// One queued report from the host. `move` is looked at first; `down` tells a press from a release
// only when it is false.
struct RawContact {
    bool down;
    Vector2 point;
    int pointerId;
    bool move = false;  // a pointer that is down moved to `point`
};

// One pointer between its press and its release.
struct Contact {
    int pointerId;
    Vector2 pressPosition;
    Ref<GameObject> pressHandler;  // absent when the press reached nothing, or once a drag took it
    Ref<GameObject> dragHandler;   // absent when nothing from the hit up takes drags
    // Set at the press and by the moves OnMove handles; an event's `delta` is measured from here.
    Vector2 lastPosition;
    bool dragging = false;         // moved past the drag threshold: the release is no click
};

// How far a pointer moves, in canvas units of the dragged object's canvas, before its press
// becomes a drag; a tap with a slightly unsteady finger stays a tap.
constexpr float kDragThresholdUnits = 10;

// Either an image or a text is enough, if it is enabled and marked as a raycast target.
bool TakesUiHits(const GameObject& o) {
    if (const Image* image = o.GetComponent<Image>(); image && image->Enabled() && image->raycastTarget) return true;
    if (const TextLabel* text = o.GetComponent<TextLabel>(); text && text->Enabled() && text->raycastTarget) return true;
    return false;
}

// One enabled group that lets rays through is enough. Callers then skip the whole subtree, so a
// group further down can't turn hits back on.
bool BlocksNothing(const GameObject& o) {
    for (const CanvasGroup* group : o.GetComponents<CanvasGroup>())
        if (group->Enabled() && !group->blocksRaycasts) return true;
    return false;
}

// Without device services the size is that of a default ScreenInfo.
Vector2 DeviceScreenSize() {
    const ScreenInfo screen = DeviceServices::HasCurrent() ? DeviceServices::Current().Screen() : ScreenInfo{};
    return {float(screen.width), float(screen.height)};
}

// Without device services several pointers are allowed.
bool DeviceMultiTouch() { return !DeviceServices::HasCurrent() || DeviceServices::Current().MultiTouchEnabled(); }

// Nested canvases draw and sort with their outermost canvas.
bool IsRootCanvas(const GameObject& o) { return !o.Parent() || !CanvasOf(*o.Parent()); }

std::optional<Rect> ScreenRectOf(const GameObject& o, Vector2 screen) {
    const GameObject* root = nullptr;
    // The walk goes on to the top, so `root` ends as the outermost canvas, whose scaler sets the
    // scale for nested canvases too.
    for (const GameObject* p = &o; p; p = p->Parent())
        if (p->GetComponent<Canvas>()) root = p;
    const auto rect = CanvasRectOf(o, screen);
    if (!root || !rect) return std::nullopt;
    return CanvasToScreen(*rect, ComputeCanvasSpace(root->GetComponent<CanvasScaler>(), screen), screen);
}

bool Masks(const GameObject& o) {
    const ViewportMask* mask = o.GetComponent<ViewportMask>();
    return mask && mask->Enabled();
}

// The part two screen rectangles share, or nothing.
std::optional<Rect> Meet(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch share nothing: x from 0 to 100 and from 100 to 150 give x0 = x1 =
    // 100.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Visits the canvas in drawing order; the last hit is the front-most one. Below a viewport mask
// only a point inside it can hit anything, as only that part shows.
void RaycastCanvasTree(const GameObject& o, Vector2 point, Vector2 screen, GameObject*& hit) {
    if (!o.ActiveInHierarchy() || BlocksNothing(o)) return;
    const bool masks = Masks(o);
    std::optional<Rect> rect;
    // The rectangle is worked out only for objects that can be hit or that mask, as the others are
    // just passed through.
    if (TakesUiHits(o) || masks) rect = ScreenRectOf(o, screen);
    // Set before the children are visited, so that a child hit at the same point, drawn over its
    // parent, replaces it.
    if (TakesUiHits(o) && rect && rect->Contains(point)) hit = const_cast<GameObject*>(&o);
    // Leaves the children out but keeps a hit already found further back.
    if (masks && rect && !rect->Contains(point)) return;
    for (size_t i = 0; i < o.ChildCount(); ++i) RaycastCanvasTree(o.Child(i), point, screen, hit);
}

bool ColliderContains(const BoxCollider2D& box, Vector2 worldPoint) {
    const Transform& t = box.transform();
    // The point is taken into the box's own space, so rotation and scale need no special case. The
    // object's own depth is used, since a screen point carries none.
    const Vector3 local = t.LocalToWorld().Inverse().Apply({worldPoint.x, worldPoint.y, t.Position().z});
    // Edges count as inside, and a negative size works like a positive one: offset 1 and size 2
    // cover local x from 0 to 2.
    return std::fabs(local.x - box.offset.x) <= std::fabs(box.size.x) * 0.5f &&
           std::fabs(local.y - box.offset.y) <= std::fabs(box.size.y) * 0.5f;
}

// Enabled cameras, front (highest depth) first.
std::vector<Camera*> FrontCameras(const World& world) {
    std::vector<Camera*> cameras;
    for (Camera* c : world.FindComponents<Camera>())
        if (c->Enabled()) cameras.push_back(c);
    // Cameras of equal depth keep the order in which they were found.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
    return cameras;
}

}  // namespace

// The data behind PointerInput. It is shared so that the frame step can hold it weakly and outlast
// the PointerInput.
struct PointerInput::State {
    World* world;
    // Filled by Press, Release and Move, emptied by RunPointerStep.
    std::vector<RawContact> queue;
    // Pointers now down, at most one entry per pointer id.
    std::vector<Contact> contacts;
    std::vector<int> ignored;  // contacts refused while multi-touch is off, until their release

    // The gate for all pointer events: one enabled dispatcher opens it. It is asked again after
    // callbacks, since a handler may disable it.
    bool DispatcherActive() const {
        for (const PointerEventDispatcher* d : world->FindComponents<PointerEventDispatcher>())
            if (d->Enabled()) return true;
        return false;
    }

    // Searches the outermost canvases from front to back and stops at the first with a hit. Within
    // a canvas the whole tree is walked, as the front-most object comes last there.
    GameObject* RaycastUi(Vector2 point) const {
        struct Root {
            GameObject* object;
            int sortingOrder;
        };
        std::vector<Root> roots;
        world->ForEachActiveObject([&](GameObject& o) {
            if (const Canvas* c = o.GetComponent<Canvas>(); c && c->Enabled() && IsRootCanvas(o))
                roots.push_back({&o, c->sortingOrder});
            return false;
        });
        // Later canvases draw over earlier ones of the same order.
        std::reverse(roots.begin(), roots.end());
        // The sort is stable, so the reversed order survives among equals: A (0), B (5), C (0)
        // become C, B, A and then B, C, A.
        std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.sortingOrder > b.sortingOrder; });
        const Vector2 screen = DeviceScreenSize();
        for (const Root& root : roots) {
            GameObject* hit = nullptr;
            RaycastCanvasTree(*root.object, point, screen, hit);
            if (hit) return hit;
        }
        return nullptr;
    }

    // Uses the front-most camera whose area holds the point. If no collider is hit through it,
    // cameras behind it are not tried.
    GameObject* RaycastColliders(Vector2 point) const {
        const Vector2 screenSize = DeviceScreenSize();
        const Camera* camera = nullptr;
        for (const Camera* c : FrontCameras(*world))
            if (CameraPixelRect(*c, screenSize).Contains(point)) {
                camera = c;
                break;
            }
        if (!camera) return nullptr;
        struct Candidate {
            BoxCollider2D* box;
            int sortingOrder;
        };
        std::vector<Candidate> candidates;
        for (BoxCollider2D* box : world->FindComponents<BoxCollider2D>()) {
            if (!box->Enabled()) continue;
            const SpriteRenderer* renderer = box->gameObject().GetComponent<SpriteRenderer>();
            // A box without a sprite sorts as order 0.
            candidates.push_back({box, renderer ? renderer->sortingOrder : 0});
        }
        // As with canvases, of boxes with the same order the one found last is tried first.
        std::reverse(candidates.begin(), candidates.end());
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.sortingOrder > b.sortingOrder; });
        const Vector2 worldPoint = ScreenToWorld(*camera, point, screenSize);
        for (const Candidate& c : candidates)
            if (ColliderContains(*c.box, worldPoint)) return &c.box->gameObject();
        return nullptr;
    }

    GameObject* Raycast(Vector2 point) const {
        // A canvas hit ends the search even if nothing there listens, so a plain panel still
        // shields the colliders behind it.
        if (GameObject* ui = RaycastUi(point)) return ui;
        return RaycastColliders(point);
    }

    // The nearest object from the hit up its parents that listens to pointer events.
    static GameObject* HandlerOf(GameObject* hit) {
        // A trigger stops the walk whatever its entries are: one without a PointerDown entry still
        // keeps the press from its parents.
        for (GameObject* o = hit; o; o = o->Parent())
            if (const PointerEventTrigger* t = o->GetComponent<PointerEventTrigger>(); t && t->IsActiveAndEnabled()) return o;
        return nullptr;
    }

    // The nearest object from the hit up its parents that takes drags.
    static GameObject* DragHandlerOf(GameObject* hit) {
        // Passes over triggers without a drag entry, so press and drag can go to different
        // objects: a button in a scrolling list takes the press, the list takes the drag.
        for (GameObject* o = hit; o; o = o->Parent())
            if (const PointerEventTrigger* t = o->GetComponent<PointerEventTrigger>(); t && t->IsActiveAndEnabled() && t->HandlesDrags())
                return o;
        return nullptr;
    }

    // The drag threshold in screen pixels for a drag of `handler`: its canvas's units, or pixels
    // for an object that is not on a canvas.
    static float DragThresholdPixels(const GameObject& handler) {
        const GameObject* rootCanvas = nullptr;
        for (const GameObject* o = &handler; o; o = o->Parent())
            if (o->GetComponent<Canvas>()) rootCanvas = o;
        // At a canvas scale of 2, the 10 units become 20 pixels.
        const float scale = rootCanvas ? ComputeCanvasSpace(rootCanvas->GetComponent<CanvasScaler>(), DeviceScreenSize()).scale : 1;
        return kDragThresholdUnits * scale;
    }

    static void Send(GameObject* handler, EventTriggerType type, const PointerEventData& data) {
        // The target is checked at delivery, so callers may pass what a Ref gives them, null
        // included, and an object disabled by an earlier handler gets nothing.
        if (!handler || handler->IsDestroyRequested()) return;
        if (const PointerEventTrigger* t = handler->GetComponent<PointerEventTrigger>(); t && t->IsActiveAndEnabled()) t->Invoke(type, data);
    }

    void OnPress(const RawContact& raw) {
        auto same = [&](const Contact& c) { return c.pointerId == raw.pointerId; };
        if (std::any_of(contacts.begin(), contacts.end(), same)) return;  // already down
        if (std::find(ignored.begin(), ignored.end(), raw.pointerId) != ignored.end()) return;
        // With multi-touch off, a second pointer is remembered as ignored until its release.
        // Having no Contact, its moves do nothing, and pressing again can't bring it in halfway.
        if (!DeviceMultiTouch() && !contacts.empty()) {
            ignored.push_back(raw.pointerId);
            return;
        }
        Contact contact{raw.pointerId, raw.point, {}, {}, raw.point};
        // With the gate closed the contact is still recorded, but without handlers: it counts as a
        // pointer that is down, and its later moves and release reach no object even if the gate
        // opens meanwhile.
        if (DispatcherActive()) {
            GameObject* hit = Raycast(raw.point);
            GameObject* handler = HandlerOf(hit);
            contact.pressHandler = handler;
            contact.dragHandler = DragHandlerOf(hit);
            contacts.push_back(contact);
            Send(handler, EventTriggerType::PointerDown, {raw.pointerId, raw.point, raw.point, {}});
        } else {
            contacts.push_back(contact);
        }
    }

    void OnRelease(const RawContact& raw) {
        if (auto it = std::find(ignored.begin(), ignored.end(), raw.pointerId); it != ignored.end()) {
            ignored.erase(it);
            return;
        }
        auto it = std::find_if(contacts.begin(), contacts.end(), [&](const Contact& c) { return c.pointerId == raw.pointerId; });
        if (it == contacts.end()) return;
        // Copied and erased before anything is sent, so the pointer is gone on each path below and
        // its id can be pressed again.
        const Contact contact = *it;
        contacts.erase(it);
        const PointerEventData data{raw.pointerId, raw.point, contact.pressPosition, raw.point - contact.lastPosition};
        if (!DispatcherActive()) return;
        GameObject* pressed = contact.pressHandler.Get();
        // Sent for a drag too, if the pressed object is also the dragged one; otherwise the drag
        // has already cleared the press handler.
        if (pressed) Send(pressed, EventTriggerType::PointerUp, data);
        if (contact.dragging) {
            if (DispatcherActive()) Send(contact.dragHandler.Get(), EventTriggerType::EndDrag, data);
            return;
        }
        // The PointerUp handler may have closed the gate or destroyed the object.
        if (!pressed || !DispatcherActive() || !contact.pressHandler.Get()) return;
        // A click needs the release to lead to the same handler, not to the same hit: pressing a
        // button's label and releasing on its icon still clicks.
        if (HandlerOf(Raycast(raw.point)) == pressed) Send(pressed, EventTriggerType::PointerClick, data);
    }

    void OnMove(const RawContact& raw) {
        auto it = std::find_if(contacts.begin(), contacts.end(), [&](const Contact& c) { return c.pointerId == raw.pointerId; });
        if (it == contacts.end() || !DispatcherActive()) return;
        // The delta must be taken before lastPosition moves on.
        const PointerEventData data{raw.pointerId, raw.point, it->pressPosition, raw.point - it->lastPosition};
        it->lastPosition = raw.point;
        GameObject* dragged = it->dragHandler.Get();
        if (!dragged) return;
        // At scale 1, a press at x 0 with moves to 4 and 12 stays a press at 4; at 12 it passes
        // the 10 pixels and sends BeginDrag, then Drag, both with a delta of 8. Exactly 10 is not
        // yet a drag.
        if (const Vector2 moved = raw.point - it->pressPosition; !it->dragging && std::hypot(moved.x, moved.y) > DragThresholdPixels(*dragged)) {
            it->dragging = true;
            // The press is handed over to the drag: another object that took it hears its
            // release now, and nothing more.
            if (GameObject* pressed = it->pressHandler.Get(); pressed && pressed != dragged) {
                // Cleared before the send, so that OnRelease can't send this object a second
                // PointerUp.
                it->pressHandler.Reset();
                Send(pressed, EventTriggerType::PointerUp, data);
            }
            Send(dragged, EventTriggerType::BeginDrag, data);
        }
        // A handler may have closed the gate or ended the contact's objects meanwhile.
        if (!DispatcherActive()) return;
        // The Ref is read again, since BeginDrag may have ended the object. `it` is still valid:
        // input a handler reports is queued and doesn't change `contacts` during the callback.
        Send(it->dragHandler.Get(), EventTriggerType::Drag, data);
    }

    void RunPointerStep() {
        // Taken out before the loop, so input reported by a handler waits for the next step
        // instead of growing the list being walked.
        std::vector<RawContact> pending = std::move(queue);
        queue.clear();
        for (const RawContact& raw : pending) raw.move ? OnMove(raw) : raw.down ? OnPress(raw) : OnRelease(raw);
    }
};

PointerInput::PointerInput(World& world) : state_(std::make_shared<State>()) {
    state_->world = &world;
    std::weak_ptr<State> weak = state_;
    // The step stays with the world and may run after this PointerInput is gone; the weak pointer
    // then makes it do nothing. While a step runs, the locked pointer keeps the state alive.
    world.AddFrameStep(FrameStep::Pointer, [weak] {
        if (auto state = weak.lock()) state->RunPointerStep();
    });
}

PointerInput::~PointerInput() = default;

Vector2 PointerInput::ScreenSize() const { return DeviceScreenSize(); }

// These calls just queue; raycasts and callbacks happen in the next Pointer step, against the
// scene as it is then.
void PointerInput::Press(Vector2 screenPoint, int pointerId) { state_->queue.push_back({true, screenPoint, pointerId}); }
void PointerInput::Release(Vector2 screenPoint, int pointerId) { state_->queue.push_back({false, screenPoint, pointerId}); }
void PointerInput::Move(Vector2 screenPoint, int pointerId) { state_->queue.push_back({false, screenPoint, pointerId, true}); }

// Answers at once from the current scene, without regard to the queue or the dispatcher gate.
GameObject* PointerInput::Raycast(Vector2 screenPoint) const { return state_->Raycast(screenPoint); }

std::optional<Vector2> PointerInput::ScreenPointOf(const GameObject& object) const {
    const Vector2 screen = DeviceScreenSize();
    // An object with a canvas rectangle gives its centre, for example (150, 120) for x 100, y 100,
    // width 100, height 40.
    if (auto rect = ScreenRectOf(object, screen)) return Vector2{rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f};
    const auto cameras = FrontCameras(*state_->world);
    if (cameras.empty()) return std::nullopt;
    // Off the canvas the point is the object's position or, with a box, the centre of the box,
    // which its offset may move away. It is seen through the camera of highest depth and may lie
    // off the screen.
    Vector3 centre = object.transform().Position();
    if (const BoxCollider2D* box = object.GetComponent<BoxCollider2D>())
        centre = object.transform().LocalToWorld().Apply({box->offset.x, box->offset.y, 0});
    return WorldToScreen(*cameras.front(), centre, screen);
}

// Lists areas back to front, the reverse of the order in which Raycast tries canvases and
// colliders, so a later area lies over an earlier one.
std::vector<PointerInput::HitArea> PointerInput::HitAreas() const {
    const Vector2 screen = DeviceScreenSize();
    const World& world = *state_->world;
    std::vector<HitArea> areas;
    // Colliders are behind every canvas; among them, lower sorting orders first.
    if (const auto cameras = FrontCameras(world); !cameras.empty()) {
        std::vector<std::pair<int, HitArea>> boxes;
        for (BoxCollider2D* box : world.FindComponents<BoxCollider2D>()) {
            if (!box->Enabled()) continue;
            const Affine toWorld = box->transform().LocalToWorld();
            float left = screen.x, top = screen.y, right = 0, bottom = 0;
            // All four corners are projected, because a rotated box needs the upright rectangle
            // around it: a square 100 pixels wide turned by 45 degrees gives one about 141 wide.
            for (const float cx : {-0.5f, 0.5f})
                for (const float cy : {-0.5f, 0.5f}) {
                    const Vector3 corner = toWorld.Apply({box->offset.x + cx * box->size.x, box->offset.y + cy * box->size.y, 0});
                    const Vector2 p = WorldToScreen(*cameras.front(), corner, screen);
                    left = std::min(left, p.x), right = std::max(right, p.x);
                    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
                }
            const SpriteRenderer* renderer = box->gameObject().GetComponent<SpriteRenderer>();
            boxes.push_back({renderer ? renderer->sortingOrder : 0, {&box->gameObject(), {left, top, right - left, bottom - top}}});
        }
        // Ascending, where RaycastColliders sorts descending; equal orders stay as found, so the
        // later box is again the one in front.
        std::stable_sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [order, area] : boxes) areas.push_back(area);
    }
    std::vector<std::pair<int, GameObject*>> canvases;
    world.ForEachActiveObject([&](GameObject& o) {
        // The same canvases RaycastUi searches, here sorted with the lowest order first.
        if (const Canvas* c = o.GetComponent<Canvas>(); c && c->Enabled() && IsRootCanvas(o)) canvases.push_back({c->sortingOrder, &o});
        return false;
    });
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Below a viewport mask, the part of each area inside it (areas wholly outside are left out).
    const std::function<void(GameObject&, std::optional<Rect>)> visit = [&](GameObject& o, std::optional<Rect> clip) {
        if (!o.ActiveInHierarchy() || BlocksNothing(o)) return;
        const bool masks = Masks(o);
        std::optional<Rect> rect;
        if (TakesUiHits(o) || masks) rect = ScreenRectOf(o, screen);
        const std::optional<Rect> shown = rect && clip ? Meet(*rect, *clip) : rect;
        // The object's area is cut by the masks above it, not by its own. It is added before its
        // children, which draw over it.
        if (TakesUiHits(o) && shown) areas.push_back({&o, *shown});
        if (masks && rect) {
            // No part of the mask shows, so nothing below it can be hit.
            if (!shown) return;
            // Nested masks narrow each other: an outer one over x 0 to 100 and an inner one over
            // 80 to 150 leave 80 to 100. `clip` is this call's own copy, so siblings keep the
            // wider one.
            clip = shown;
        }
        for (size_t i = 0; i < o.ChildCount(); ++i) visit(o.Child(i), clip);
    };
    for (const auto& [order, canvas] : canvases) visit(*canvas, std::nullopt);
    return areas;
}

void RegisterInputComponents() {
    ComponentBuilder<PointerEventDispatcher>("PointerEventDispatcher", "Quillon.Platform.PointerEventDispatcher").Register();
}

}  // namespace Quillon::Platform
