#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/pointer_event_trigger.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/components2d.h"
#include "platform/scene2d/ui_layout.h"

namespace Quillon::Platform {

namespace {

// Below this speed (canvas units per second) a flick has ended: what is left of the speed of a
// pointer held still before its release would only creep.
constexpr float kRestSpeed = 10;
// How fast the tracked speed follows the pointer during a drag (per second).
constexpr float kVelocityFollow = 10;

Vector2 ScreenPixels() {
    const PointerInput* input = PointerInput::CurrentIfAny();
    return input ? input->ScreenSize() : Vector2{};
}

// The rectangle of `o` and of its active children, in canvas units.
std::optional<Rect> ExtentOf(const GameObject& o, Vector2 screen) {
    std::optional<Rect> extent = CanvasRectOf(o, screen);
    if (!extent) return std::nullopt;
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        const GameObject& child = o.Child(i);
        if (!child.ActiveSelf() || child.IsDestroyRequested()) continue;
        const std::optional<Rect> r = CanvasRectOf(child, screen);
        if (!r) continue;
        const float left = std::min(extent->x, r->x), bottom = std::min(extent->y, r->y);
        const float right = std::max(extent->x + extent->width, r->x + r->width);
        const float top = std::max(extent->y + extent->height, r->y + r->height);
        extent = Rect{left, bottom, right - left, top - bottom};
    }
    return extent;
}

// The part of `delta` along one axis that keeps content [lo, hi] covering the view [viewLo,
// viewHi]; content no longer than the view stays where it is.
float Allowed(float delta, float lo, float hi, float viewLo, float viewHi) {
    if (hi - lo <= viewHi - viewLo) return 0;
    return std::clamp(delta, viewHi - hi, viewLo - lo);
}

}  // namespace

void ScrollView::OnCreated() {
    // The view is a window onto its content: what is scrolled out of it must not show or be tapped.
    if (!gameObject().GetComponent<ViewportMask>()) gameObject().AddComponent<ViewportMask>();
    auto* trigger = gameObject().GetComponent<PointerEventTrigger>();
    if (!trigger) trigger = &gameObject().AddComponent<PointerEventTrigger>();
    const Ref<ScrollView> self(this);
    trigger->triggers.push_back({EventTriggerType::BeginDrag, [self](const PointerEventData&) {
                                     if (ScrollView* s = self.Get(); s && s->IsActiveAndEnabled()) s->BeginDrag();
                                 }});
    trigger->triggers.push_back({EventTriggerType::Drag, [self](const PointerEventData& data) {
                                     if (ScrollView* s = self.Get(); s && s->IsActiveAndEnabled()) s->Drag(data);
                                 }});
    trigger->triggers.push_back({EventTriggerType::EndDrag, [self](const PointerEventData&) {
                                     if (ScrollView* s = self.Get(); s && s->IsActiveAndEnabled()) s->EndDrag();
                                 }});
}

void ScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = {};
    movedThisFrame_ = {};
}

void ScrollView::Drag(const PointerEventData& data) {
    // Moves before the press became a drag belong to the element that took it.
    if (!dragging_) return;
    const float scale = CanvasScale();
    // Screen pixels are y down, canvas units y up.
    const Vector2 moved = MoveContent({data.delta.x / scale, -data.delta.y / scale});
    movedThisFrame_ = movedThisFrame_ + moved;
}

void ScrollView::EndDrag() {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollView::OnUpdate() {
    const float dt = static_cast<float>(world().DeltaTime());
    if (dt <= 0) return;
    if (dragging_) {
        // The speed of the last moments of the drag, so that a pointer held still before its
        // release flicks nothing.
        const Vector2 now{movedThisFrame_.x / dt, movedThisFrame_.y / dt};
        const float follow = std::min(1.0f, dt * kVelocityFollow);
        velocity_ = velocity_ + Vector2{(now.x - velocity_.x) * follow, (now.y - velocity_.y) * follow};
        movedThisFrame_ = {};
        return;
    }
    if (velocity_.x == 0 && velocity_.y == 0) {
        // At rest the content is kept in its bounds (a rebuilt row may have shrunk).
        MoveContent({});
        return;
    }
    if (std::fabs(velocity_.x) < kRestSpeed) velocity_.x = 0;
    if (std::fabs(velocity_.y) < kRestSpeed) velocity_.y = 0;
    const float keep = std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    velocity_ = {velocity_.x * keep, velocity_.y * keep};
    const Vector2 wanted{velocity_.x * dt, velocity_.y * dt};
    const Vector2 moved = MoveContent(wanted);
    // A flick that reaches an edge stops there.
    if (std::fabs(moved.x - wanted.x) > 1e-4f || std::fabs(velocity_.x) < kRestSpeed) velocity_.x = 0;
    if (std::fabs(moved.y - wanted.y) > 1e-4f || std::fabs(velocity_.y) < kRestSpeed) velocity_.y = 0;
}

void ScrollView::OnDisabled() {
    dragging_ = false;
    velocity_ = {};
    movedThisFrame_ = {};
}

Vector2 ScrollView::MoveContent(Vector2 delta) {
    GameObject* moving = content.Get();
    if (!moving || !moving->transform().IsRect()) return {};
    const Vector2 screen = ScreenPixels();
    if (screen.x <= 0 || screen.y <= 0) return {};
    const std::optional<Rect> view = CanvasRectOf(gameObject(), screen);
    const std::optional<Rect> extent = ExtentOf(*moving, screen);
    if (!view || !extent) return {};
    const Vector2 move{horizontal ? Allowed(delta.x, extent->x, extent->x + extent->width, view->x, view->x + view->width) : 0,
                       vertical ? Allowed(delta.y, extent->y, extent->y + extent->height, view->y, view->y + view->height) : 0};
    RectData& rect = moving->transform().Rect();
    rect.anchoredPosition = rect.anchoredPosition + move;
    return move;
}

float ScrollView::CanvasScale() const {
    const GameObject* rootCanvas = nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) rootCanvas = o;
    if (!rootCanvas) return 1;
    const float scale = ComputeCanvasSpace(rootCanvas->GetComponent<CanvasScaler>(), ScreenPixels()).scale;
    return scale > 0 ? scale : 1;
}

}  // namespace Quillon::Platform
