#pragma once

#include <Eigen/Core>

namespace math {

// A half-line: the points origin + t·direction for t > 0.
struct Ray {
    // Start point, scene units.
    Eigen::Vector3f origin = Eigen::Vector3f::Zero();
    // Direction; need not be of unit length (t is measured in its lengths).
    Eigen::Vector3f direction = Eigen::Vector3f::UnitZ();
};

}  // namespace math
