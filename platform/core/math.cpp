#include "platform/core/math.h"

#include <numbers>

namespace Quillon::Platform {

Vector3 RotateEuler(Vector3 v, Vector3 e) {
    constexpr float toRad = std::numbers::pi_v<float> / 180.0f;
    auto rot = [](float& a, float& b, float deg) {
        if (deg == 0) return;
        const float c = std::cos(deg * toRad), s = std::sin(deg * toRad);
        const float na = a * c - b * s, nb = a * s + b * c;
        a = na;
        b = nb;
    };
    rot(v.x, v.y, e.z);  // about z
    rot(v.y, v.z, e.x);  // about x
    rot(v.z, v.x, e.y);  // about y
    return v;
}

}  // namespace Quillon::Platform
