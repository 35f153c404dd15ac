#include "common/math/euler_angles.h"

#include <cmath>

namespace math {

namespace {

constexpr float kPi = 3.1415927f;

// The arc tangents run in double precision on single-precision arguments and are rounded
// back, so the angles do not depend on the float atan2 of the platform.
float atan2d(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

Eigen::Quaternionf elementary(float angle, int axis) {
    const float half = 0.5f * angle;
    Eigen::Quaternionf q(std::cos(half), 0.0f, 0.0f, 0.0f);
    q.vec()[axis] = std::sin(half);
    return q;
}

}  // namespace

Eigen::Quaternionf eulerAnglesToQuaternion(float x, float y, float z) {
    return elementary(x, 0) * elementary(y, 1) * elementary(z, 2);
}

Eigen::Quaternionf eulerAnglesToQuaternion(const Eigen::Vector3f& v) {
    return eulerAnglesToQuaternion(v.x(), v.y(), v.z());
}

Eigen::Quaternionf eulerAnglesToQuaternionXYZ(const Eigen::Vector3f& v) {
    return elementary(v.z(), 2) * elementary(v.y(), 1) * elementary(v.x(), 0);
}

Eigen::Vector3f rotationMatrixToEurlerAnges(const Eigen::Matrix3f& m) {
    // Axes 0, 1, 2 of the Graphics Gems IV extraction; the result is negated at the end.
    float a = atan2d(m(1, 2), m(2, 2));
    const float c2 = std::sqrt(m(0, 0) * m(0, 0) + m(0, 1) * m(0, 1));
    float b;
    if (a > 0.0f) {
        a -= kPi;
        b = atan2d(-m(0, 2), -c2);
    } else {
        b = atan2d(-m(0, 2), c2);
    }
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float g = atan2d(s * m(2, 0) - c * m(1, 0), c * m(1, 1) - s * m(2, 1));
    return {-a, -b, -g};
}

Eigen::Vector3f quaternionToEulerAngles(const Eigen::Quaternionf& q) {
    return rotationMatrixToEurlerAnges(q.toRotationMatrix());
}

Eigen::Vector3f rotationMatrixToEurlerAngesXYZ(const Eigen::Matrix3f& m) {
    // Axes 2, 1, 0: the first angle is about Z and is kept in [0, π].
    float a = atan2d(m(1, 0), m(0, 0));
    const float c2 = std::sqrt(m(2, 2) * m(2, 2) + m(2, 1) * m(2, 1));
    float b;
    if (a < 0.0f) {
        a += kPi;
        b = atan2d(-m(2, 0), -c2);
    } else {
        b = atan2d(-m(2, 0), c2);
    }
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float g = atan2d(s * m(0, 2) - c * m(1, 2), c * m(1, 1) - s * m(0, 1));
    return {a, b, g};
}

Eigen::Vector3f quaternionToEulerAnglesXYZ(const Eigen::Quaternionf& q) {
    const Eigen::Vector3f zyx = rotationMatrixToEurlerAngesXYZ(q.toRotationMatrix());
    return {zyx[2], zyx[1], zyx[0]};
}

}  // namespace math
