#pragma once

#include <Eigen/Core>

namespace common::math::coordinate_system::spherical {

// (φ, θ) of a direction, radians: φ the heading about the vertical Y axis from +Z towards +X,
// θ the elevation above the horizontal plane. A vertical or zero direction gives (0, 0).
Eigen::Vector2f getPhiTheta(const Eigen::Vector3f& d);

}  // namespace common::math::coordinate_system::spherical
