// Placement of a scene object: a local transform relative to its parent, and for UI elements a
// rectangle laid out inside the parent's rectangle.
#pragma once

#include <optional>

#include "platform/core/math.h"

namespace Quillon::Platform {

class GameObject;

struct RectData {
    Vector2 anchoredPosition;       // pivot position relative to the anchor reference point
    Vector2 size{100, 100};         // extra size beyond the anchored span (the span is 0 for point anchors)
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};

    // The rectangle inside `parent` (same coordinate space, y up).
    Rect Resolve(const Rect& parent) const;
};

// An affine 3D transform as a 3x3 linear part and a translation.
struct Affine {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 t;

    static Affine FromTRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale);
    Affine operator*(const Affine& o) const;
    Vector3 Apply(Vector3 p) const;
    Affine Inverse() const;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Vector3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) { localEuler_ = e; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    Affine LocalToWorld() const;
    Vector3 Position() const;  // world position
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const;  // world rotation, summed per axis (exact for z-only rotation)

    // UI rectangle variant.
    bool IsRect() const { return rect_.has_value(); }
    RectData& Rect() { return EnsureRect(); }
    const std::optional<RectData>& RectIfAny() const { return rect_; }
    RectData& EnsureRect() {
        if (!rect_) rect_.emplace();
        return *rect_;
    }
    Vector2 AnchoredPosition() const { return rect_ ? rect_->anchoredPosition : Vector2{}; }
    void SetAnchoredPosition(Vector2 p) { EnsureRect().anchoredPosition = p; }

    GameObject& gameObject() const { return owner_; }

private:
    GameObject& owner_;
    Vector3 localPosition_;
    Vector3 localEuler_;
    Vector3 localScale_ = Vector3::One();
    std::optional<RectData> rect_;
};

}  // namespace Quillon::Platform
