// What an orthographic camera shows where: the screen pixels it draws into and the mapping
// between screen points and world points. Screen points are pixels from the top-left corner of
// the screen, y down (as the window reports them); viewports are normalised from the bottom left.
#pragma once

#include "platform/core/math.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Platform {

// The part of the screen, in pixels (top-left origin), that a camera draws into.
Rect CameraPixelRect(const Camera& camera, Vector2 screenSize);
// The world point (x, y) under a screen point; the camera looks along +z and is not rotated.
Vector2 ScreenToWorld(const Camera& camera, Vector2 screenPoint, Vector2 screenSize);
Vector2 WorldToScreen(const Camera& camera, Vector3 worldPoint, Vector2 screenSize);

}  // namespace Quillon::Platform
