// Keeps a camera's picture at a fixed aspect ratio (9:16 by default) on any screen by
// letterboxing or pillarboxing its viewport, and follows window resizes and rotations.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Quillon::Common::Scripts::Camera {

// The viewport (normalised, origin bottom left) that shows `targetWidth`:`targetHeight` on a
// screen of the given pixel size: bars above and below on a taller screen, left and right on a
// wider one, the whole screen at exactly the target aspect.
Platform::Rect AspectViewport(float screenWidth, float screenHeight, float targetWidth, float targetHeight);

}  // namespace Quillon::Common::Scripts::Camera
