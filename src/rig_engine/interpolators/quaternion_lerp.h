#pragma once

#include <Eigen/Geometry>

namespace rig_engine::interpolators {

// Spherical linear interpolation from a (t = 0) to b (t = 1), without turning b toward the
// shorter arc. Nearly opposite or equal quaternions give a unchanged; the result is
// normalised.
Eigen::Quaternionf lerp(const Eigen::Quaternionf& a, const Eigen::Quaternionf& b, float t);

}  // namespace rig_engine::interpolators
