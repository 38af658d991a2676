/*
 * Computes a centred viewport with the wanted on-screen aspect and writes it to the camera on the
 * same object. Creation applies it unconditionally, while the per-frame refresh recomputes only
 * after the pixel size changes.
 */
#include "common/ui/camera_init.h"

#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/device/device_services.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Common::Scripts::Camera {

Platform::Rect AspectViewport(float screenWidth, float screenHeight, float targetWidth, float targetHeight) {
    const float screen = screenWidth / screenHeight;
    const float target = targetWidth / targetHeight;
    // For 9:16 on a 1080x2400 screen, a = 0.45 / 0.5625 = 0.8, which gives {0, 0.1, 1, 0.8}.
    const float a = screen / target;
    if (a < 1) return {0, (1 - a) * 0.5f, 1, a};
    return {(1 - 1 / a) * 0.5f, 0, 1 / a, 1};
}

void CameraInit::calcAspect(float width, float height) {
    auto* camera = gameObject().GetComponent<Platform::Camera>();
    if (!camera) throw std::logic_error("CameraInit on " + gameObject().Path() + " needs a Camera on the same object");
    const Platform::ScreenInfo& screen = Platform::DeviceServices::Current().Screen();
    camera->viewportRect = AspectViewport(float(screen.width), float(screen.height), width, height);
}

void CameraInit::Refresh() {
    const Platform::ScreenInfo& screen = Platform::DeviceServices::Current().Screen();
    const ScreenSize now{screen.width, screen.height};
    // Only the size is compared, so a change to x_aspect or y_aspect alone does not trigger a
    // recompute.
    if (now == lastScreenSize) return;
    lastScreenSize = now;
    calcAspect(x_aspect, y_aspect);
}

}  // namespace Quillon::Common::Scripts::Camera
