#include "common/math/rotation.h"

#include <ostream>

#include "common/math/euler_angles.h"

namespace math {

Rotation::Rotation(const Eigen::Quaternionf& q) : angles_(quaternionToEulerAngles(q)) {}

Rotation::Rotation(const Eigen::Matrix3f& m) : angles_(rotationMatrixToEurlerAnges(m)) {}

Rotation& Rotation::operator=(const Eigen::Vector3f& angles) {
    angles_ = angles;
    return *this;
}

Rotation& Rotation::operator=(const Eigen::Quaternionf& q) {
    angles_ = quaternionToEulerAngles(q);
    return *this;
}

Rotation& Rotation::operator=(const Eigen::Matrix3f& m) {
    angles_ = rotationMatrixToEurlerAnges(m);
    return *this;
}

Eigen::Quaternionf Rotation::toQuaternion() const {
    return eulerAnglesToQuaternion(angles_);
}

Eigen::Matrix3f Rotation::toRotationMatrix() const {
    return toQuaternion().toRotationMatrix();
}

Eigen::Vector3f Rotation::toEulerAnglesXYZ() const {
    return quaternionToEulerAnglesXYZ(toQuaternion());
}

Rotation Rotation::fromEulerAnglesXYZ(const Eigen::Vector3f& v) {
    return Rotation(quaternionToEulerAngles(eulerAnglesToQuaternionXYZ(v)));
}

Rotation Rotation::inverse() const {
    return Rotation(quaternionToEulerAngles(toQuaternion().inverse()));
}

Eigen::Vector3f Rotation::operator*(const Eigen::Vector3f& v) const {
    return toRotationMatrix() * v;
}

Rotation Rotation::operator*(const Eigen::Quaternionf& q) const {
    const Eigen::Matrix3f product = toRotationMatrix() * q.toRotationMatrix();
    return Rotation(rotationMatrixToEurlerAnges(product));
}

Rotation Rotation::operator*(const Rotation& r) const {
    const Eigen::Matrix3f product = toRotationMatrix() * r.toRotationMatrix();
    return Rotation(rotationMatrixToEurlerAnges(product));
}

Rotation& Rotation::operator*=(const Rotation& r) {
    *this = *this * r;
    return *this;
}

std::ostream& operator<<(std::ostream& os, const Rotation& r) {
    return os << r.angles().transpose();
}

}  // namespace math
