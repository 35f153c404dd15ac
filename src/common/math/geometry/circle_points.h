#pragma once

#include <cstddef>
#include <vector>

#include <Eigen/Core>

// Polylines on circle arcs, for drawing. Points follow by repeated rotation, so rounding
// accumulates along the arc.
namespace common::geometry::utils {

// count points from (radius, 0) at angles 0, step, …, (count − 1)·step with step = angle/count
// (anticlockwise for a positive angle, radians); closed appends the point at the angle itself.
std::vector<Eigen::Vector2f> circlePoints2d(std::size_t count, float radius, float angle, bool closed);
// The open 2D arc at height z.
std::vector<Eigen::Vector3f> circlePoints3d(std::size_t count, float radius, float angle, float z);
// The open arc in the plane through center perpendicular to normal, starting at center plus the
// rotation from +Z to normal applied to (radius, 0, 0).
std::vector<Eigen::Vector3f> circlePoints3d(std::size_t count, const Eigen::Vector3f& normal,
                                            const Eigen::Vector3f& center, float radius, float angle);

}  // namespace common::geometry::utils
