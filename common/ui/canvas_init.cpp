#include "common/ui/canvas_init.h"

#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/device/device_services.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Common::Scripts::UI {

float MatchForSafeArea(const Platform::Rect& safeArea) {
    // 9/16 is exact in binary, so a safe area of exactly 9:16 divides to exactly 0.5625 and
    // matches width.
    return safeArea.width / safeArea.height > 0.5625f ? 1.0f : 0.0f;
}

void CanvasInit::Fit() {
    auto* scaler = gameObject().GetComponent<Platform::CanvasScaler>();
    if (!scaler) throw std::logic_error("CanvasInit on " + gameObject().Path() + " needs a CanvasScaler on the same object");
    fittedSafeArea_ = Platform::DeviceServices::Current().Screen().safeArea;
    scaler->matchWidthOrHeight = MatchForSafeArea(fittedSafeArea_);
}

void CanvasInit::OnUpdate() {
    if (Platform::DeviceServices::Current().Screen().safeArea != fittedSafeArea_) Fit();
}

}  // namespace Quillon::Common::Scripts::UI
