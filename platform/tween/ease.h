// Easing curves and loop types of the tween library. The numbers are the ones authored content
// stores, so they must never be renumbered.
#pragma once

#include <cstdint>

namespace Quillon::Platform {

enum class Ease : int32_t {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

enum class LoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

// The overshoot of the back curves; the elastic curves use it as their amplitude and the flash
// curves as their number of flashes, as the usual game tween library does with its default.
inline constexpr float kEaseOvershoot = 1.70158f;

// The eased fraction (0 at the start, 1 at the end; overshooting for back and elastic) after
// `elapsed` of `duration` seconds. Unset and numbers outside the set ease out-quad.
float EvaluateEase(Ease ease, float elapsed, float duration);

}  // namespace Quillon::Platform
