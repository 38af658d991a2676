#include "common/ui/canvas_init.h"

namespace Quillon::Common::Scripts::UI {

float MatchForSafeArea(const Platform::Rect& safeArea) {
    // 9/16 is exact in binary, so a safe area of exactly 9:16 divides to exactly 0.5625 and
    // matches width.
    return safeArea.width / safeArea.height > 0.5625f ? 1.0f : 0.0f;
}

}  // namespace Quillon::Common::Scripts::UI
