/*
 * Maps the elapsed part of a duration to the progress of an easing curve. EvaluateEase turns the
 * time into a fraction x clamped to 0..1 and picks the formula by a switch; the bounce, elastic
 * and flash curves share the helpers above it. No state is kept, so the result depends on the
 * arguments alone. Back and elastic curves can leave 0..1 on the way, so callers must not take the
 * result for a bounded fraction.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace Quillon::Platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;
constexpr float kHalfPi = kPi / 2;

// Four parabolas with the same steepness, 7.5625 being 2.75 squared. The first rises to 1 at x =
// 1/2.75; the later ones dip to 0.75, 0.9375 and 0.984375 and come back to 1. For x = 0.5 the
// second applies: x becomes about -0.0455 and the result 0.765625.
float OutBounce(float x) {
    if (x < 1 / 2.75f) return 7.5625f * x * x;
    if (x < 2 / 2.75f) {
        x -= 1.5f / 2.75f;
        return 7.5625f * x * x + 0.75f;
    }
    if (x < 2.5f / 2.75f) {
        x -= 2.25f / 2.75f;
        return 7.5625f * x * x + 0.9375f;
    }
    x -= 2.625f / 2.75f;
    return 7.5625f * x * x + 0.984375f;
}

// Elastic curves on normalised time, period given as a fraction of the duration.
float ElasticShift(float period, float& amplitude) {
    // An amplitude below 1 would put asin outside its domain. It is raised in the caller's
    // variable too, so callers must use `amplitude` only after this call.
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    // Chosen so that amplitude * sin(shift * 2pi / period) is 1, which makes the curve meet its
    // end value. Period 0.3 and amplitude 2 give 0.3 / 12 = 0.025.
    return period / kTwoPi * std::asin(1 / amplitude);
}

// How FlashEase bends the progress within one step.
enum class FlashShape { Linear, In, Out, InOut };

// A triangle wave of `kEaseOvershoot` steps, each step shaped by `shape`; with a non-integer
// step count it ends part way through its last step, exactly as the usual library's flash does.
float FlashEase(float x, FlashShape shape) {
    const float steps = kEaseOvershoot;
    // Steps count from 1: odd ones rise, even ones fall. At x = 0 the index is 0, which counts as
    // falling, and the two shifts below cancel to give 0.
    const int stepIndex = static_cast<int>(std::ceil(x * steps));
    const float stepDuration = 1 / steps;
    float t = x - stepDuration * static_cast<float>(stepIndex - 1);
    const float dir = (stepIndex % 2 != 0) ? 1.0f : -1.0f;
    if (dir < 0) t -= stepDuration;
    // Brings t to 0..1 in either direction. If there were 2 steps, x = 0.6 would lie in step 2: t
    // is 0.1, then -0.4, then 0.8, on the way down from 1.
    t = t * dir / stepDuration;
    float res = t;
    switch (shape) {
        case FlashShape::Linear: break;
        case FlashShape::In: res = t * t; break;
        case FlashShape::Out: res = -t * (t - 2); break;
        case FlashShape::InOut: {
            float u = t * 2;
            res = u < 1 ? 0.5f * u * u : -0.5f * ((u - 1) * (u - 3) - 1);
            break;
        }
    }
    // Keeps rounding in the division from pushing a peak above 1.
    return res > 1 ? 1 : res;
}

}  // namespace

float EvaluateEase(Ease ease, float elapsed, float duration) {
    // Avoids dividing by zero: a tween without length is at its end, whatever the curve.
    if (duration <= 0) return 1;
    float x = elapsed / duration;
    // The clamp keeps the square roots of the circular curves real, and makes the ends exactly 0
    // and 1, which the == tests below rely on.
    if (x <= 0) x = 0;
    if (x >= 1) x = 1;
    constexpr float s = kEaseOvershoot;
    switch (ease) {
        case Ease::Linear: return x;
        case Ease::InSine: return 1 - std::cos(x * kHalfPi);
        case Ease::OutSine: return std::sin(x * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * x) - 1);
        case Ease::InQuad: return x * x;
        // The in-out curves run u over 0..2 and join two half-size curves at 0.5. Here x = 0.25
        // gives 0.125 and x = 0.75 gives 0.875.
        case Ease::InOutQuad: {
            const float u = x * 2;
            if (u < 1) return 0.5f * u * u;
            return -0.5f * ((u - 1) * (u - 3) - 1);
        }
        case Ease::InCubic: return x * x * x;
        case Ease::OutCubic: {
            const float u = x - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            float u = x * 2;
            if (u < 1) return 0.5f * u * u * u;
            u -= 2;
            return 0.5f * (u * u * u + 2);
        }
        case Ease::InQuart: return x * x * x * x;
        case Ease::OutQuart: {
            const float u = x - 1;
            return -(u * u * u * u - 1);
        }
        // An even power loses the sign of u, so the second half is negated, unlike in the cubic
        // and quintic curves.
        case Ease::InOutQuart: {
            float u = x * 2;
            if (u < 1) return 0.5f * u * u * u * u;
            u -= 2;
            return -0.5f * (u * u * u * u - 2);
        }
        case Ease::InQuint: return x * x * x * x * x;
        case Ease::OutQuint: {
            const float u = x - 1;
            return u * u * u * u * u + 1;
        }
        case Ease::InOutQuint: {
            float u = x * 2;
            if (u < 1) return 0.5f * u * u * u * u * u;
            u -= 2;
            return 0.5f * (u * u * u * u * u + 2);
        }
        // The power is still 2^-10 at x = 0, so the start is returned outright; OutExpo has the
        // same gap at its end.
        case Ease::InExpo: return x == 0 ? 0 : std::pow(2.0f, 10 * (x - 1));
        case Ease::OutExpo: return x == 1 ? 1 : -std::pow(2.0f, -10 * x) + 1;
        case Ease::InOutExpo: {
            if (x == 0) return 0;
            if (x == 1) return 1;
            const float u = x * 2;
            if (u < 1) return 0.5f * std::pow(2.0f, 10 * (u - 1));
            return 0.5f * (-std::pow(2.0f, -10 * (u - 1)) + 2);
        }
        case Ease::InCirc: return -(std::sqrt(1 - x * x) - 1);
        case Ease::OutCirc: {
            const float u = x - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            float u = x * 2;
            if (u < 1) return -0.5f * (std::sqrt(1 - u * u) - 1);
            u -= 2;
            return 0.5f * (std::sqrt(1 - u * u) + 1);
        }
        case Ease::InElastic: {
            if (x == 0) return 0;
            if (x == 1) return 1;
            const float period = 0.3f;
            float a = s;
            const float shift = ElasticShift(period, a);
            const float u = x - 1;
            return -(a * std::pow(2.0f, 10 * u) * std::sin((u - shift) * kTwoPi / period));
        }
        case Ease::OutElastic: {
            if (x == 0) return 0;
            if (x == 1) return 1;
            const float period = 0.3f;
            float a = s;
            const float shift = ElasticShift(period, a);
            return a * std::pow(2.0f, -10 * x) * std::sin((x - shift) * kTwoPi / period) + 1;
        }
        // u runs over -1..1, and at u = 0 both formulas give 0.5, so the halves join without a
        // jump.
        case Ease::InOutElastic: {
            if (x == 0) return 0;
            if (x == 1) return 1;
            const float period = 0.45f;
            float a = s;
            const float shift = ElasticShift(period, a);
            const float u = x * 2 - 1;
            if (u < 0) return -0.5f * (a * std::pow(2.0f, 10 * u) * std::sin((u - shift) * kTwoPi / period));
            return a * std::pow(2.0f, -10 * u) * std::sin((u - shift) * kTwoPi / period) * 0.5f + 1;
        }
        // With a positive s the curve dips below 0 until x reaches s / (s + 1), then climbs to
        // exactly 1.
        case Ease::InBack: return x * x * ((s + 1) * x - s);
        case Ease::OutBack: {
            const float u = x - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            const float s2 = s * 1.525f;
            float u = x * 2;
            if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
            u -= 2;
            return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
        }
        case Ease::InBounce: return 1 - OutBounce(1 - x);
        case Ease::OutBounce: return OutBounce(x);
        // Each half is a bounce at half size, the first one mirrored: x = 0.25 gives (1 -
        // 0.765625) * 0.5, about 0.117.
        case Ease::InOutBounce:
            if (x < 0.5f) return (1 - OutBounce(1 - x * 2)) * 0.5f;
            return OutBounce(x * 2 - 1) * 0.5f + 0.5f;
        case Ease::Flash: return FlashEase(x, FlashShape::Linear);
        case Ease::InFlash: return FlashEase(x, FlashShape::In);
        case Ease::OutFlash: return FlashEase(x, FlashShape::Out);
        case Ease::InOutFlash: return FlashEase(x, FlashShape::InOut);
        // Unset and values without a case of their own share the OutQuad curve; x = 0.5 gives
        // 0.75.
        case Ease::Unset:
        case Ease::OutQuad:
        default: return -x * (x - 2);
    }
}

}  // namespace Quillon::Platform
