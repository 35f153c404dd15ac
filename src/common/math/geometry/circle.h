#pragma once

#include <Eigen/Core>

namespace math {

// A circle in a plane.
struct Circle2d {
    // Centre in the plane's two coordinates.
    Eigen::Vector2f center = Eigen::Vector2f::Zero();
    // Radius, same units as the centre.
    float radius = 0.0f;
};

// A circle in space.
struct Circle3d {
    // Centre, scene units.
    Eigen::Vector3f center = Eigen::Vector3f::Zero();
    // Radius, scene units (0 for a point-like circle).
    float radius = 0.0f;
    // Unit normal of the circle's plane.
    Eigen::Vector3f normal = Eigen::Vector3f::UnitZ();
};

}  // namespace math
