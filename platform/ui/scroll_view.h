// A scrolling viewport for UI canvases: the player drags its content (a child rectangle) across
// the view's own rectangle, and a flick carries on and slows down. Content never leaves a gap at
// an edge of the view (a hard stop, no elastic overshoot); content that fits in the view along an
// axis does not move along it, so a row with fewer tiles than fit stays put. The extent of the
// content is its own rectangle together with its active children's (a layout group's row may be
// longer than its rectangle). A press on an element inside that moves past the drag threshold
// becomes a drag of the view, and its release is no click on the element (pointer_input.h). The
// view clips its content to its own rectangle (a ViewportMask it adds to its object when it has none).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace Quillon::Platform {

struct PointerEventData;

class ScrollView : public Component {
public:
    // Authored: the child that moves, the axes it moves along, and whether a flick carries on,
    // slowing to `decelerationRate` of its speed each second.
    ObjectRef content;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;

    // Canvas units per second; zero while held still or at rest.
    Vector2 Velocity() const { return velocity_; }
    bool IsDragging() const { return dragging_; }

protected:
    void OnCreated() override;
    void OnUpdate() override;
    void OnDisabled() override;

private:
    void BeginDrag();
    void Drag(const PointerEventData& data);
    void EndDrag();
    // Moves the content by up to `delta` canvas units along the enabled axes, as far as its
    // bounds allow; returns the move made.
    Vector2 MoveContent(Vector2 delta);
    float CanvasScale() const;

    bool dragging_ = false;
    Vector2 velocity_;
    Vector2 movedThisFrame_;
};

}  // namespace Quillon::Platform
