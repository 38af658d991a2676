#include "common/ui/camera_init.h"

namespace Quillon::Common::Scripts::Camera {

Platform::Rect AspectViewport(float screenWidth, float screenHeight, float targetWidth, float targetHeight) {
    const float screen = screenWidth / screenHeight;
    const float target = targetWidth / targetHeight;
    const float a = screen / target;
    if (a < 1) return {0, (1 - a) * 0.5f, 1, a};
    return {(1 - 1 / a) * 0.5f, 0, 1 / a, 1};
}

}  // namespace Quillon::Common::Scripts::Camera
