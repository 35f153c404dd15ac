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

// The Graphics Gems IV extraction for the axis order i, j, k (Eigen's eulerAngles for distinct
// axes), with the arc tangents in double precision. The first angle is folded into [0, π] for an
// odd order and into [−π, 0] otherwise; the caller negates the latter.
Eigen::Vector3f extractAngles(const Eigen::Matrix3f& m, int i, int j, int k, bool odd) {
    float a = atan2d(m(j, k), m(k, k));
    const float c2 = std::sqrt(m(i, i) * m(i, i) + m(i, j) * m(i, j));
    float b;
    if (odd ? a < 0.0f : a > 0.0f) {
        a += odd ? kPi : -kPi;
        b = atan2d(-m(i, k), -c2);
    } else {
        b = atan2d(-m(i, k), c2);
    }
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float g = atan2d(s * m(k, i) - c * m(j, i), c * m(j, j) - s * m(k, j));
    return {a, b, g};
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
    return -extractAngles(m, 0, 1, 2, false);
}

Eigen::Vector3f quaternionToEulerAngles(const Eigen::Quaternionf& q) {
    return rotationMatrixToEurlerAnges(q.toRotationMatrix());
}

Eigen::Vector3f rotationMatrixToEurlerAngesXYZ(const Eigen::Matrix3f& m) {
    return extractAngles(m, 2, 1, 0, true);
}

Eigen::Vector3f quaternionToEulerAnglesXYZ(const Eigen::Quaternionf& q) {
    const Eigen::Vector3f zyx = rotationMatrixToEurlerAngesXYZ(q.toRotationMatrix());
    return {zyx[2], zyx[1], zyx[0]};
}

}  // namespace math
