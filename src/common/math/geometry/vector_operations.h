#pragma once

#include <tuple>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/geometry/triangle.h"
#include "common/math/orthogonal_transform.h"

// Directions, triangle frames and dipole coordinates.
//
// Triangle frame of P1, P2, P3: origin P1, Z = unit(P2 − P1) along the first edge, Y the normal
// unit((P2 − P1) × (P3 − P1)), X = Y × Z.
namespace math {

// A unit vector perpendicular to v; the zero vector for some inputs such as (1, −1, 0).
Eigen::Vector3f calculatePerpendicularVector(Eigen::Vector3f v);
// (0, 0, 1) for the zero vector, else calculatePerpendicularVector(v).
Eigen::Vector3f calculatePerpendicularVectorSafe(Eigen::Vector3f v);
// True when the squared sine of the angle at p1 is below eps; coincident points count as collinear.
bool pointsAreOnLine(Eigen::Vector3f p1, Eigen::Vector3f p2, Eigen::Vector3f p3, float eps);
// The triangle's unit normal (right-hand rule over point1, point2, point3).
Eigen::Vector3f calculatePlaneNormal(const Triangle& triangle);
// The triangle frame as a matrix: columns X, Y, Z and the origin point1.
Eigen::Matrix4f basicMatrixCalculation(const Triangle& triangle);
// The triangle frame as a rigid transform.
OrthogonalTransform basicTransformFromTriangle(const Triangle& triangle);
// Translation, rotation and scale of the matrix carrying from's frame onto to's frame.
std::tuple<Eigen::Vector3f, Eigen::Quaternionf, Eigen::Vector3f> triangleBasedTransformation(const Triangle& from,
                                                                                             const Triangle& to);
// The direction (not normalised) with dipole coordinates (α, β) about the poles p1 and p2.
Eigen::Vector3f directionFromDipole(const Eigen::Vector2f& coords, const Eigen::Vector3f& p1,
                                    const Eigen::Vector3f& p2);
// Dipole coordinates (α, β) of a direction; (0, 0) when no solution is found.
Eigen::Vector2f dipoleCoordinatesFromDirection(const Eigen::Vector3f& dir, const Eigen::Vector3f& p1,
                                               const Eigen::Vector3f& p2);

}  // namespace math
