#pragma once

#include <Eigen/Core>
#include <Eigen/Geometry>

// Unit quaternions as points of the unit sphere in four dimensions, so that splines can treat
// rotations like vectors. Tangent vectors are Vector4f in coefficient order x, y, z, w. q and
// −q are different points: no operation flips a sign to take the shorter way. Pure
// single-precision functions that never fail.
namespace rig_engine::interpolators {

// The tangent at p pointing to q, of length the angle between them (radians).
Eigen::Vector4f log(const Eigen::Quaternionf& p, const Eigen::Quaternionf& q);
// p moved along the tangent v by t times its length (radians); not renormalised.
Eigen::Quaternionf exp(const Eigen::Quaternionf& p, const Eigen::Vector4f& v, float t);
// v carried from p to q along the great circle through them.
Eigen::Vector4f parallel_transport(const Eigen::Quaternionf& p, const Eigen::Quaternionf& q, const Eigen::Vector4f& v);
// Spherical linear interpolation from p (t = 0) to q (t = 1), normalised. Equal or nearly
// opposite quaternions give p unchanged.
Eigen::Quaternionf lerp(const Eigen::Quaternionf& p, const Eigen::Quaternionf& q, float t);
// v made tangent at p: without its component along p.
Eigen::Vector4f proj(const Eigen::Vector4f& v, const Eigen::Quaternionf& p);

}  // namespace rig_engine::interpolators
