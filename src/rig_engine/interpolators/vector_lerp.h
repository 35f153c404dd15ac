#pragma once

#include <cmath>

#include <Eigen/Core>

#include "common/math/rotation.h"

// Component-wise blends, each component by the rule of std::lerp: exact at both ends and never
// passing the end value for t in [0, 1].
namespace rig_engine::interpolators {

inline Eigen::Vector3f lerp(const Eigen::Vector3f& a, const Eigen::Vector3f& b, float t) {
    return {std::lerp(a.x(), b.x(), t), std::lerp(a.y(), b.y(), t), std::lerp(a.z(), b.z(), t)};
}

inline Eigen::Vector4f lerp(const Eigen::Vector4f& a, const Eigen::Vector4f& b, float t) {
    return {std::lerp(a[0], b[0], t), std::lerp(a[1], b[1], t), std::lerp(a[2], b[2], t), std::lerp(a[3], b[3], t)};
}

// The stored angles blended as three numbers: no angle is wrapped.
inline math::Rotation lerp(const math::Rotation& a, const math::Rotation& b, float t) {
    return math::Rotation(lerp(a.angles(), b.angles(), t));
}

}  // namespace rig_engine::interpolators
