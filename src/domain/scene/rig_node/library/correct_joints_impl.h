#pragma once

#include <utility>

#include <Eigen/Core>

// The arithmetic of the corrective joint nodes driven by a pair of bones, each given by its
// current and its bind-pose matrix in one common space.
namespace domain::scene::rig_node::library::detail {

// The corrective joint at driverB's origin: its orientation blended by blend from B's bind pose
// carried along by A to B's current one, then offset locally by rotate (radians about x, y, z),
// translate and (0, moveVector.y, moveVector.z).
Eigen::Matrix4f correct_joints_impl(float blend, const Eigen::Vector3f& moveVector, const Eigen::Vector3f& translate,
                                    const Eigen::Vector3f& rotate, const Eigen::Matrix4f& driverA,
                                    const Eigen::Matrix4f& bindPoseA, const Eigen::Matrix4f& driverB,
                                    const Eigen::Matrix4f& bindPoseB);

// The yaw measure (pitchYaw) or the pitch measure of driverB against B's carried bind pose with
// its push, and the swung carried pose.
std::pair<Eigen::Vector3f, Eigen::Matrix4f> pitch_yaw_roll_impl(bool pitchYaw, float directPower, float reversePower,
                                                                const Eigen::Matrix4f& driverA,
                                                                const Eigen::Matrix4f& bindPoseA,
                                                                const Eigen::Matrix4f& driverB,
                                                                const Eigen::Matrix4f& bindPoseB);

// How far driverB turns about the y-axis of carried, in eighths of a turn (0…8), as (m, 0, push),
// and carried swung so that its y-axis follows driverB's. The push of m < 4 is
// directPower·m·directFactor, of m ≥ 4 reversePower·(8 − m)·reverseFactor.
std::pair<Eigen::Vector3f, Eigen::Matrix4f> yaw(float directPower, float reversePower, const Eigen::Matrix4f& carried,
                                                const Eigen::Matrix4f& driverB, float directFactor,
                                                float reverseFactor);
// As yaw about the z-axis; the push goes to y: (m, push, 0).
std::pair<Eigen::Vector3f, Eigen::Matrix4f> pitch(float directPower, float reversePower, const Eigen::Matrix4f& carried,
                                                  const Eigen::Matrix4f& driverB, float directFactor,
                                                  float reverseFactor);

// The pitch-yaw push feeding the blend of correct_joints_impl in one step, the position then
// blended by boneWeight towards additionalBone's carried T-pose point.
Eigen::Matrix4f correct_joints_ext_impl(bool pitchYaw, float blend, float directPower, float reversePower,
                                        float limitPositive, float limitNegative, float boneWeight,
                                        const Eigen::Matrix4f& additionalBone,
                                        const Eigen::Matrix4f& additionalBoneTPose, const Eigen::Vector3f& translate,
                                        const Eigen::Vector3f& rotate, const Eigen::Matrix4f& driverA,
                                        const Eigen::Matrix4f& bindPoseA, const Eigen::Matrix4f& driverB,
                                        const Eigen::Matrix4f& bindPoseB);

}  // namespace domain::scene::rig_node::library::detail
