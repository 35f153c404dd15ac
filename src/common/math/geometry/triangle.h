#pragma once

#include <Eigen/Core>

namespace math {

// A triangle by its corners, in this order; the winding gives the normal by the right-hand rule.
struct Triangle {
    Eigen::Vector3f point1 = Eigen::Vector3f::Zero();
    Eigen::Vector3f point2 = Eigen::Vector3f::Zero();
    Eigen::Vector3f point3 = Eigen::Vector3f::Zero();
};

}  // namespace math
