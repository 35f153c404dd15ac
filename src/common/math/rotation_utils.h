#pragma once

#include <optional>
#include <utility>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation.h"

// Building and splitting rotations. Products are Hamilton products: in p·q, q acts first.
namespace math {

// (axis·sin(angle/2), cos(angle/2)); the axis is used as given, angle in radians.
Eigen::Quaternionf quaternionByAngleAxis(const Eigen::Vector3f& axis, float angle);
// The rotation about q's axis by t times q's angle, taking the shorter way round.
Eigen::Quaternionf quaternionPower(const Eigen::Quaternionf& q, float t);
// The same as quaternionPower(q, t).
Eigen::Quaternionf scaleRotationByAngle(float t, const Eigen::Quaternionf& q);
// Turns the direction of from into that of to; opposite directions give a zero vector part.
Eigen::Quaternionf rotationQuaternion(const Eigen::Vector3f& from, const Eigen::Vector3f& to);
// Eigen's from-two-vectors rotation, normalised.
Eigen::Quaternionf getFromTwoVectors(const Eigen::Vector3f& a, const Eigen::Vector3f& b);
// Signed angle in [−π, π] turning a onto b about the unit axis (both projected onto its plane).
float angleFromTwoVectorsAroundAxis(const Eigen::Vector3f& a, const Eigen::Vector3f& b, const Eigen::Vector3f& axis);

// (swing, twist) with q = swing·twist and twist about the non-zero axis.
std::pair<Eigen::Quaternionf, Eigen::Quaternionf> quaternionSwingTwist(const Eigen::Quaternionf& q,
                                                                       const Eigen::Vector3f& axis);
// (twist, swing) with q = twist·swing and twist about the non-zero axis.
std::pair<Eigen::Quaternionf, Eigen::Quaternionf> quaternionTwistSwing(const Eigen::Quaternionf& q,
                                                                       const Eigen::Vector3f& axis);
// (swing, twist) as quaternionSwingTwist; empty for a zero axis or a zero vector part.
std::optional<std::pair<Eigen::Quaternionf, Eigen::Quaternionf>> quaternionSwingTwistSafe(const Eigen::Quaternionf& q,
                                                                                          const Eigen::Vector3f& axis);

// frame·r·frame⁻¹: the rotation r about axes turned by frame.
Eigen::Quaternionf transformRotation(const Eigen::Quaternionf& frame, const Eigen::Quaternionf& r);

// Of the two Euler triples of the rotation angles (stored convention), the one nearer to
// reference, each angle shifted by whole turns towards its reference angle.
Rotation eulerFlip(const Eigen::Vector3f& reference, Eigen::Vector3f angles);

}  // namespace math

namespace common {

// Unsigned angle in [0, π] between two vectors; throws std::logic_error for a zero vector.
float angleBetween2Vectors(const Eigen::Vector3f& a, const Eigen::Vector3f& b);
// Angle in [0, π/2] between the lines along a and b; throws std::logic_error for a zero vector.
float angleBetween2Lines(const Eigen::Vector3f& a, const Eigen::Vector3f& b);

}  // namespace common
