#pragma once

#include <Eigen/Core>

// Projections onto lines and the closest point of a cubic Bezier segment.
namespace math {

// o + d·(d·(p − o)): p projected onto the line through o along the unit direction d.
Eigen::Vector3f projectPointOnLine(const Eigen::Vector3f& direction, const Eigen::Vector3f& linePoint,
                                   const Eigen::Vector3f& point);
// d·(d·p): p projected onto the line through the origin along the unit direction d.
Eigen::Vector3f projectPointOnBasicLine(const Eigen::Vector3f& direction, const Eigen::Vector3f& point);
// Parameter t in [0, 1] of the point of the cubic Bezier segment p0..p3 nearest to point,
// computed in double precision; ties between the end points give 0.
double simpleBezierClosestPointParam(const Eigen::Vector3f& p0, const Eigen::Vector3f& p1, const Eigen::Vector3f& p2,
                                     const Eigen::Vector3f& p3, const Eigen::Vector3f& point);

}  // namespace math
