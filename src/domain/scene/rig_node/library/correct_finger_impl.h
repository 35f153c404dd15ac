#pragma once

#include <Eigen/Core>

// The arithmetic of the corrective joints between two finger bones, given by their matrices in
// one common space.
namespace domain::scene::rig_node::library::detail {

// A's frame turned about A's y-axis by a share of the angle between the bones' x-axes, placed
// at B's origin and pushed along its (unnormalised) z-axis by that share plus offset.
Eigen::Matrix4f correct_finger_impl(bool opposite, float offset, const Eigen::Matrix4f& driverA,
                                    const Eigen::Matrix4f& driverB);

// B's frame swung onto A's x-axis, turned about its column rotateAxis (a value outside 0…3
// counts as 2) and pushed along its unit z-axis (rotateAxis 1) or y-axis.
Eigen::Matrix4f correct_finger_impl2(bool opposite, bool negateAxises, int rotateAxis, float offset,
                                     const Eigen::Matrix4f& driverA, const Eigen::Matrix4f& driverB);

}  // namespace domain::scene::rig_node::library::detail
