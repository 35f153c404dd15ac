#pragma once

#include <Eigen/Core>

namespace math {

// A sphere in space.
struct Sphere {
    // Centre, scene units.
    Eigen::Vector3f center = Eigen::Vector3f::Zero();
    // Radius, scene units.
    float radius = 0.0f;
};

}  // namespace math
