#pragma once

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace math {

// A rigid transform mapping a point x to rotation·x + position.
struct OrthogonalTransform {
    // Translation, in the units of the transformed points.
    Eigen::Vector3f position = Eigen::Vector3f::Zero();
    // Orientation; expected to be of unit length.
    Eigen::Quaternionf rotation = Eigen::Quaternionf::Identity();
};

// A.rotation·p + A.position.
Eigen::Vector3f transformPoint(const OrthogonalTransform& a, const Eigen::Vector3f& p);
// A.rotation⁻¹·(p − A.position).
Eigen::Vector3f inverseTransformPoint(const OrthogonalTransform& a, const Eigen::Vector3f& p);
// A after B: maps x to A(B(x)).
OrthogonalTransform combineTransforms(const OrthogonalTransform& a, const OrthogonalTransform& b);
// B seen from A, so that combineTransforms(A, transformsDifference(A, B)) is B.
OrthogonalTransform transformsDifference(const OrthogonalTransform& a, const OrthogonalTransform& b);
// Positions added, rotations multiplied (A.rotation·B.rotation).
OrthogonalTransform shiftTransform(const OrthogonalTransform& a, const OrthogonalTransform& b);
// The shift with shiftTransform(shiftFromTransforms(A, B), A) equal to B.
OrthogonalTransform shiftFromTransforms(const OrthogonalTransform& a, const OrthogonalTransform& b);

}  // namespace math
