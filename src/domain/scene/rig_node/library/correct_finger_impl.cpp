#include "domain/scene/rig_node/library/correct_finger_impl.h"

#include <algorithm>
#include <cmath>

#include <Eigen/Geometry>

#include "common/math/matrix_utils.h"
#include "common/math/rotation_utils.h"

namespace domain::scene::rig_node::library::detail {

using Eigen::Matrix3f;
using Eigen::Matrix4f;
using Eigen::Vector3f;

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kQuarterPi = 0.7853982f;

struct Share {
    // Turn angle, radians.
    float theta = 0.f;
    // Push distance along the push axis.
    float push = 0.f;
};

// The turn and the push for the angle alpha between the x-axes and the side value d.
Share correctiveShare(float alpha, float d, float offset, bool opposite) {
    float theta = 0.f;
    float w = 0.f;
    // A NaN d takes the second branch.
    if (!(d < -1.f) && std::min(d, 1.f) > 0.f) {
        theta = -alpha;
    } else {
        w = alpha < 0.f ? 0.f : std::min(alpha, kHalfPi) / kHalfPi;
        theta = alpha < kHalfPi ? alpha * 0.5f : alpha - kQuarterPi;
    }
    const float t = w + offset;
    return {theta, opposite ? -t : t};
}

Vector3f axisOf(const Matrix4f& m, int k) {
    return m.block<3, 1>(0, k);
}

Matrix4f lift(const Matrix3f& r) {
    return common::setRotationInMatrix(Matrix4f::Identity(), r);
}

float angleBetween(const Vector3f& a, const Vector3f& b) {
    return std::acos(std::clamp(a.dot(b), -1.f, 1.f));
}

}  // namespace

Matrix4f correct_finger_impl(bool opposite, float offset, const Matrix4f& driverA, const Matrix4f& driverB) {
    const Vector3f a0 = axisOf(driverA, 0).normalized();
    const Vector3f a1 = axisOf(driverA, 1).normalized();
    const Vector3f a2 = axisOf(driverA, 2).normalized();
    const Vector3f b0 = axisOf(driverB, 0).normalized();
    const Share share = correctiveShare(angleBetween(a0, b0), a2.dot(b0), offset, opposite);
    Matrix4f out = lift(Eigen::AngleAxisf(share.theta, a1).toRotationMatrix()) * driverA;
    // The push follows the turned z-axis as it is, A's z scale included.
    out.block<3, 1>(0, 3) = axisOf(driverB, 3) + share.push * axisOf(out, 2);
    return out;
}

Matrix4f correct_finger_impl2(bool opposite, bool negateAxises, int rotateAxis, float offset, const Matrix4f& driverA,
                              const Matrix4f& driverB) {
    const int k = rotateAxis < 0 || rotateAxis > 3 ? 2 : rotateAxis;
    const Vector3f a0 = axisOf(driverA, 0).normalized();
    const Vector3f b0 = axisOf(driverB, 0).normalized();
    const Matrix4f m1 = lift(math::rotationQuaternion(b0, a0).toRotationMatrix()) * driverB;
    const Vector3f axis = axisOf(m1, k).normalized();
    const Vector3f ref = axisOf(m1, k == 1 ? 2 : 1).normalized();
    Vector3f m0 = axisOf(m1, 0).normalized();
    Vector3f b = axisOf(driverB, 0).normalized();
    if (negateAxises) {
        m0 = -m0;
        b = -b;
    }
    const Share share = correctiveShare(angleBetween(m0, b), ref.dot(b), offset, opposite);
    Matrix4f out = lift(Eigen::AngleAxisf(share.theta, axis).toRotationMatrix()) * m1;
    const Vector3f sel = axisOf(out, k == 1 ? 2 : 1).normalized();
    out.block<3, 1>(0, 3) = axisOf(driverB, 3) + share.push * sel;
    return out;
}

}  // namespace domain::scene::rig_node::library::detail
