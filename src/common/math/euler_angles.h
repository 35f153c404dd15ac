#pragma once

#include <Eigen/Core>
#include <Eigen/Geometry>

// Conversions between Euler angles, quaternions and rotation matrices.
//
// Stored convention: angles (x, y, z) mean q = Rx(x)·Ry(y)·Rz(z), the Z rotation acting first.
// "XYZ" convention: angles (x, y, z) mean q = Rz(z)·Ry(y)·Rx(x), the X rotation acting first.
// Angles taken from a quaternion or matrix are canonical: the first in [0, π], the others in [−π, π].
namespace math {

// Rx(x)·Ry(y)·Rz(z) as the product of three elementary quaternions; not renormalised.
Eigen::Quaternionf eulerAnglesToQuaternion(const Eigen::Vector3f& v);
// Rx(x)·Ry(y)·Rz(z), angles in radians.
Eigen::Quaternionf eulerAnglesToQuaternion(float x, float y, float z);
// Rz(z)·Ry(y)·Rx(x): the angles (x, y, z) in the XYZ convention.
Eigen::Quaternionf eulerAnglesToQuaternionXYZ(const Eigen::Vector3f& v);

// Angles (x, y, z) of the stored convention; the matrix is not orthonormalised first.
Eigen::Vector3f rotationMatrixToEurlerAnges(const Eigen::Matrix3f& m);
// Angles of the stored convention of the quaternion's rotation matrix (not renormalised).
Eigen::Vector3f quaternionToEulerAngles(const Eigen::Quaternionf& q);
// XYZ-convention angles in Z, Y, X order: m = Rz(r0)·Ry(r1)·Rx(r2), r0 in [0, π].
Eigen::Vector3f rotationMatrixToEurlerAngesXYZ(const Eigen::Matrix3f& m);
// XYZ-convention angles in X, Y, Z order: q = Rz(r2)·Ry(r1)·Rx(r0), r2 in [0, π].
Eigen::Vector3f quaternionToEulerAnglesXYZ(const Eigen::Quaternionf& q);

}  // namespace math
