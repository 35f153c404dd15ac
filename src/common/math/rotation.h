#pragma once

#include <iosfwd>

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace math {

// An orientation as three Euler angles in radians, (x, y, z) meaning q = Rx(x)·Ry(y)·Rz(z).
// The angles are kept exactly as given; only conversions from quaternions and matrices
// produce canonical ranges. Nothing is cached: every conversion recomputes from the angles.
class Rotation {
public:
    // The identity: all angles 0.
    Rotation() : angles_(Eigen::Vector3f::Zero()) {}
    // Takes the angles (radians, stored convention) as they are.
    Rotation(const Eigen::Vector3f& angles) : angles_(angles) {}
    // The canonical angles of the quaternion's rotation.
    Rotation(const Eigen::Quaternionf& q);
    // The canonical angles of the matrix; it is not orthonormalised first.
    Rotation(const Eigen::Matrix3f& m);

    // Takes the angles as they are.
    Rotation& operator=(const Eigen::Vector3f& angles);
    // The canonical angles of the quaternion's rotation.
    Rotation& operator=(const Eigen::Quaternionf& q);
    // The canonical angles of the matrix.
    Rotation& operator=(const Eigen::Matrix3f& m);

    // The raw angles (x, y, z) in radians, stored convention.
    const Eigen::Vector3f& angles() const { return angles_; }
    // Writable raw angles, for record conversions, Euler filtering and scripting.
    Eigen::Vector3f& angles() { return angles_; }

    // Rx(x)·Ry(y)·Rz(z), not renormalised.
    Eigen::Quaternionf toQuaternion() const;
    // The rotation matrix of toQuaternion().
    Eigen::Matrix3f toRotationMatrix() const;
    // The same rotation as XYZ-convention angles (x, y, z).
    Eigen::Vector3f toEulerAnglesXYZ() const;
    // The rotation given by XYZ-convention angles, stored with canonical angles.
    static Rotation fromEulerAnglesXYZ(const Eigen::Vector3f& v);

    // The inverse rotation (Eigen's quaternion inverse), with canonical angles.
    Rotation inverse() const;

    // The vector turned by this rotation.
    Eigen::Vector3f operator*(const Eigen::Vector3f& v) const;
    // q first, then this; composed as matrices, canonical angles.
    Rotation operator*(const Eigen::Quaternionf& q) const;
    // r first, then this; composed as matrices, canonical angles.
    Rotation operator*(const Rotation& r) const;
    // Replaces this by this·r.
    Rotation& operator*=(const Rotation& r);

private:
    Eigen::Vector3f angles_;
};

// Writes the angles on one line in Eigen's default format (right-aligned, blank-separated).
std::ostream& operator<<(std::ostream& os, const Rotation& r);

}  // namespace math
