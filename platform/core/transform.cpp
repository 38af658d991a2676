/*
 * Turns local placement into world placement by walking up the parents, and fits UI rectangles
 * into a parent rectangle. No world value is cached: each query recomputes the chain, so setters
 * have nothing to invalidate but the cost grows with depth. Matrices act on column vectors, so a
 * parent's matrix stands left of its child's.
 */
#include "platform/core/transform.h"

#include <numbers>

#include "platform/core/game_object.h"

namespace Quillon::Platform {

Rect RectData::Resolve(const Rect& parent) const {
    const float ax0 = parent.x + parent.width * anchorMin.x, ax1 = parent.x + parent.width * anchorMax.x;
    const float ay0 = parent.y + parent.height * anchorMin.y, ay1 = parent.y + parent.height * anchorMax.y;
    // The size adds to the anchored span. With a parent at x 0 and width 200, anchors 0 to 1,
    // size.x -20, pivot 0.5 and no offset, w is 180, px is 100 and the left edge is 10: an inset
    // of 10 on both sides.
    const float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Affine Affine::FromTRS(Vector3 p, Vector3 e, Vector3 s) {
    Affine a;
    // Each column is where a local axis lands, scaled first and then rotated, so scale acts along
    // the object's own axes.
    const Vector3 cx = RotateEuler({s.x, 0, 0}, e), cy = RotateEuler({0, s.y, 0}, e), cz = RotateEuler({0, 0, s.z}, e);
    const Vector3 cols[3] = {cx, cy, cz};
    for (int c = 0; c < 3; ++c) {
        a.m[0][c] = cols[c].x;
        a.m[1][c] = cols[c].y;
        a.m[2][c] = cols[c].z;
    }
    a.t = p;
    return a;
}

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    // The right operand applies first, so its translation goes through this whole transform, not
    // just the linear part.
    r.t = Apply(o.t);
    return r;
}

Vector3 Affine::Apply(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
}

Affine Affine::Inverse() const {
    Affine r;
    const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                      m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (det == 0) return r;  // a zero scale has no inverse; identity keeps callers finite
    const float inv = 1.0f / det;
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
    Affine linear = r;
    linear.t = {};
    // Solving world = M * p + t for p gives inverse(M) * world - inverse(M) * t, hence the negated
    // result.
    const Vector3 nt = linear.Apply(t);
    r.t = {-nt.x, -nt.y, -nt.z};
    return r;
}

Affine Transform::LocalToWorld() const {
    const Affine local = Affine::FromTRS(localPosition_, localEuler_, localScale_);
    if (const GameObject* p = owner_.Parent()) return p->transform().LocalToWorld() * local;
    return local;
}

Vector3 Transform::Position() const {
    // An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
    if (const GameObject* p = owner_.Parent()) return p->transform().LocalToWorld().Apply(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    if (const GameObject* p = owner_.Parent())
        localPosition_ = p->transform().LocalToWorld().Inverse().Apply(world);
    else
        localPosition_ = world;
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    // Scales are combined without regard to the rotations between them.
    for (const GameObject* p = owner_.Parent(); p; p = p->Parent()) s = s.Scaled(p->transform().LocalScale());
    return s;
}

Vector3 Transform::EulerAngles() const {
    Vector3 e = localEuler_;
    // The sum is not wrapped: 350 degrees under a parent at 20 gives 370.
    for (const GameObject* p = owner_.Parent(); p; p = p->Parent()) e = e + p->transform().LocalEulerAngles();
    return e;
}

}  // namespace Quillon::Platform
