#pragma once

#include <cmath>

// Shared rules of the geodesic operations on spheres.
namespace rig_engine::interpolators::detail {

// sin θ / θ, with its Taylor form near 0 where the quotient loses precision.
inline float sinc(float theta) {
    if (std::isinf(theta)) return 0.f;
    if (std::abs(theta) >= 0.06131849f) return std::sin(theta) / theta;
    return 1.f - theta * theta / 6.f;
}

// v divided by its length, or v unchanged when its length is 0.
template <class Vector>
Vector normalised(const Vector& v) {
    const float squared = v.squaredNorm();
    return squared > 0.f ? Vector(v / std::sqrt(squared)) : v;
}

}  // namespace rig_engine::interpolators::detail
