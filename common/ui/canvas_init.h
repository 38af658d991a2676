// Fits a canvas to the screen: on a safe area wider than 9:16 the canvas scaler matches the
// reference height, otherwise the reference width, so the layout never overflows the screen. It
// fits again whenever the safe area changes (a window resized, a phone rotated), as the camera does.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Quillon::Common::Scripts::UI {

// The canvas scaler's width/height match for a safe area: 1 (height) when wider than 9:16, else 0.
float MatchForSafeArea(const Platform::Rect& safeArea);

// Works on the canvas scaler of its own object and the safe area of the device of the run.
class CanvasInit : public Platform::Component {
protected:
    void OnCreated() override { Fit(); }
    void OnUpdate() override;

private:
    void Fit();
    Platform::Rect fittedSafeArea_;
};

}  // namespace Quillon::Common::Scripts::UI
