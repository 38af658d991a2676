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

struct ScreenSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// Works on the camera of its own object and the screen of the device of the run.
class CameraInit : public Platform::Component {
public:
    float x_aspect = 9;
    float y_aspect = 16;
    ScreenSize lastScreenSize;

    void calcAspect(float width, float height);
    // Recomputes the viewport when the screen's pixel size differs from the last one seen.
    void Refresh();

protected:
    void OnCreated() override { calcAspect(x_aspect, y_aspect); }
    void OnUpdate() override { Refresh(); }
};

}  // namespace Quillon::Common::Scripts::Camera
