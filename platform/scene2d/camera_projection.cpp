/*
 * Converts between screen pixels and world positions for an orthographic camera. Both directions
 * start from the camera's pixel rectangle and half extent, go through a 0 to 1 position inside the
 * viewport, and flip y because screen y runs down.
 */
#include "platform/scene2d/camera_projection.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace Quillon::Platform {

// The flip measures from the viewport's top edge: the bottom half (0, 0, 1, 0.5) of an 800x600
// screen gives y = (1 - 0 - 0.5) * 600 = 300.
Rect CameraPixelRect(const Camera& camera, Vector2 screenSize) {
    const Rect& v = camera.viewportRect;
    return {v.x * screenSize.x, (1 - v.y - v.height) * screenSize.y, v.width * screenSize.x, v.height * screenSize.y};
}

namespace {
// Half the visible world extent: orthographicSize high, as wide as the pixel aspect makes it.
Vector2 HalfExtent(const Camera& camera, const Rect& pixels) {
    const float aspect = pixels.height > 0 ? pixels.width / pixels.height : 1;
    return {camera.orthographicSize * aspect, camera.orthographicSize};
}
}  // namespace

// Points outside the viewport are extrapolated, not clamped. A viewport without width or height
// gives the camera's centre on that axis instead of dividing by zero.
Vector2 ScreenToWorld(const Camera& camera, Vector2 screenPoint, Vector2 screenSize) {
    const Rect pixels = CameraPixelRect(camera, screenSize);
    const Vector2 half = HalfExtent(camera, pixels);
    const Vector3 eye = camera.transform().Position();
    const float u = pixels.width > 0 ? (screenPoint.x - pixels.x) / pixels.width : 0.5f;
    const float v = pixels.height > 0 ? 1 - (screenPoint.y - pixels.y) / pixels.height : 0.5f;
    return {eye.x + (u * 2 - 1) * half.x, eye.y + (v * 2 - 1) * half.y};
}

// Inverse of ScreenToWorld; the point's z is ignored.
Vector2 WorldToScreen(const Camera& camera, Vector3 worldPoint, Vector2 screenSize) {
    const Rect pixels = CameraPixelRect(camera, screenSize);
    const Vector2 half = HalfExtent(camera, pixels);
    const Vector3 eye = camera.transform().Position();
    const float u = half.x > 0 ? ((worldPoint.x - eye.x) / half.x + 1) * 0.5f : 0.5f;
    const float v = half.y > 0 ? ((worldPoint.y - eye.y) / half.y + 1) * 0.5f : 0.5f;
    return {pixels.x + u * pixels.width, pixels.y + (1 - v) * pixels.height};
}

}  // namespace Quillon::Platform
