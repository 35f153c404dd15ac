#include "common/math/rotation.h"

#include <ostream>

#include "common/math/euler_angles.h"

namespace math {

Rotation::Rotation(const Eigen::Quaternionf& q) : m_angles(quaternionToEulerAngles(q)) {}

Rotation::Rotation(const Eigen::Matrix3f& m) : m_angles(rotationMatrixToEurlerAnges(m)) {}

Rotation& Rotation::operator=(const Eigen::Vector3f& angles) {
    m_angles = angles;
    return *this;
}

Rotation& Rotation::operator=(const Eigen::Quaternionf& q) {
    m_angles = quaternionToEulerAngles(q);
    return *this;
}

Rotation& Rotation::operator=(const Eigen::Matrix3f& m) {
    m_angles = rotationMatrixToEurlerAnges(m);
    return *this;
}

Eigen::Quaternionf Rotation::toQuaternion() const {
    return eulerAnglesToQuaternion(m_angles);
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
