#pragma once

#include <vector>

#include <Eigen/Core>

namespace domain::scene::collision::layer {

// Contact points of one contact, as pairs on shape 1 and shape 2 (world space).
struct ContactPoints {
    // Points on shape 1.
    std::vector<Eigen::Vector3f> on_1;
    // Points on shape 2, pairwise with on_1.
    std::vector<Eigen::Vector3f> on_2;
};

// Turns one contact into several by clipping the two supporting faces against each other along the
// penetration axis (axis: direction in which shape 2 leaves, any length). Pairs farther apart than
// maxContactDistance along the axis are dropped. With a face of fewer than two corners, or when clipping
// keeps nothing, the contact's own two points are added. Appends to out.
void clipFaces(const Eigen::Vector3f& contactOn1, const Eigen::Vector3f& contactOn2, const Eigen::Vector3f& axis,
               float maxContactDistance, const std::vector<Eigen::Vector3f>& face1,
               const std::vector<Eigen::Vector3f>& face2, ContactPoints& out);

}  // namespace domain::scene::collision::layer
