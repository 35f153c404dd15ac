#pragma once

#include <Eigen/Core>

namespace domain::scene::rig_node::library {

// The joint matrix matrix with its twist about axis Axis (wrapped into 0…2) replaced, by weight
// (clamped to 0…1), with the twist of rootMatrix's frame, then turned by roll radians about that
// axis; the translation is matrix's, the bottom row (0, 0, 0, 1). Also called by the Python API.
Eigen::Matrix4f untwist(float weight, float roll, int axis, bool negateRoot, Eigen::Matrix4f rootMatrix,
                        const Eigen::Matrix4f& matrix);

}  // namespace domain::scene::rig_node::library
