#pragma once

// The quaternion operations the quaternion and rotation node families share. Quaternions
// are used as given: nothing here normalises unless it says so.

#include <utility>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/geometry/projections.h"
#include "common/math/rotation_utils.h"
#include "common/math/two_vector_turn.h"

namespace domain::scene::rig_node::library::quaternion_ops {

// Conjugate over the squared norm; the zero quaternion for a zero quaternion.
inline Eigen::Quaternionf inverse(const Eigen::Quaternionf& q) {
    return q.inverse();
}

// The rotation angle in [0, π], independent of the quaternion's length and sign.
inline float angle(const Eigen::Quaternionf& q) {
    return Eigen::AngleAxisf(q).angle();
}

// The component along the unit axis of the rotation vector: positive for a counter-clockwise
// turn about axis; 0 for a zero axis.
inline float angle_around_axis(const Eigen::Quaternionf& q, const Eigen::Vector3f& axis) {
    const Eigen::AngleAxisf view(q);
    const Eigen::Vector3f n = axis.squaredNorm() > 0.f ? Eigen::Vector3f(axis / axis.norm()) : axis;
    const Eigen::Vector3f p = math::projectPointOnBasicLine(n, view.axis());
    const float length = view.angle() * p.norm();
    return p.dot(axis) > 0.f ? length : -length;
}

// (swing, twist) with q = swing·twist. A zero axis splits off no twist: the input is the
// swing and the identity the twist, as for a twist too short to tell apart.
inline std::pair<Eigen::Quaternionf, Eigen::Quaternionf> swing_twist(const Eigen::Quaternionf& q,
                                                                     const Eigen::Vector3f& axis) {
    if (axis.squaredNorm() == 0.f) return {q, Eigen::Quaternionf::Identity()};
    return math::quaternionSwingTwist(q, axis);
}

// (twist, swing) with q = twist·swing; a zero axis as in swing_twist.
inline std::pair<Eigen::Quaternionf, Eigen::Quaternionf> twist_swing(const Eigen::Quaternionf& q,
                                                                     const Eigen::Vector3f& axis) {
    if (axis.squaredNorm() == 0.f) return {Eigen::Quaternionf::Identity(), q};
    return math::quaternionTwistSwing(q, axis);
}

// The turn of direction f onto direction g, not normalised afterwards.
inline Eigen::Quaternionf two_vector_turn(const Eigen::Vector3f& f, const Eigen::Vector3f& g) {
    return math::fromTwoVectors(f, g);
}

}  // namespace domain::scene::rig_node::library::quaternion_ops
