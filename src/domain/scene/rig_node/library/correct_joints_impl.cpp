#include "domain/scene/rig_node/library/correct_joints_impl.h"

#include <algorithm>
#include <cmath>

#include <Eigen/Geometry>
#include <Eigen/LU>

#include "common/math/matrix_utils.h"
#include "common/math/rotation_utils.h"
#include "common/math/two_vector_turn.h"
#include "domain/scene/rig_node/library/operations/slerp.h"

namespace domain::scene::rig_node::library::detail {

using Eigen::Matrix3f;
using Eigen::Matrix4f;
using Eigen::Quaternionf;
using Eigen::Vector3f;

namespace {

Matrix4f translation(const Vector3f& t) {
    Matrix4f m = Matrix4f::Identity();
    m.block<3, 1>(0, 3) = t;
    return m;
}

Vector3f axisOf(const Matrix4f& m, int k) {
    return m.block<3, 1>(0, k);
}

// Where B's bind pose would be had it moved rigidly with A since the bind pose.
Matrix4f carriedBindPose(const Matrix4f& driverA, const Matrix4f& bindPoseA, const Matrix4f& bindPoseB) {
    return driverA * bindPoseA.inverse() * bindPoseB;
}

// S · E · T(translate) · T(move): the blended frame at driverB's origin with the local offsets.
Matrix4f blendedJoint(float blend, const Vector3f& move, const Vector3f& translate, const Vector3f& rotate,
                      const Matrix4f& carried, const Matrix4f& driverB) {
    const Quaternionf qe = Eigen::AngleAxisf(rotate.z(), Vector3f::UnitZ()) *
                           Eigen::AngleAxisf(rotate.y(), Vector3f::UnitY()) *
                           Eigen::AngleAxisf(rotate.x(), Vector3f::UnitX());
    const Matrix4f E = common::setRotationInMatrix(Matrix4f::Identity(), qe.toRotationMatrix());
    Quaternionf qA(Matrix3f(carried.topLeftCorner<3, 3>()));
    Quaternionf qB(Matrix3f(driverB.topLeftCorner<3, 3>()));
    qA.normalize();
    qB.normalize();
    const Quaternionf q = slerpStep(qA, qB, blend);
    Matrix4f S = Matrix4f::Identity();
    S.topLeftCorner<3, 3>() = q.toRotationMatrix();
    S.block<3, 1>(0, 3) = axisOf(driverB, 3);
    return S * E * translation(translate) * translation(Vector3f(0.f, move.y(), move.z()));
}

float measure(const Vector3f& nx, const Vector3f& p) {
    const float angle = std::acos(std::clamp(nx.dot(p), -1.f, 1.f));
    return static_cast<float>(static_cast<double>(angle) * 4.0 / static_cast<double>(3.1415927f));
}

float push(float m, float directPower, float reversePower, float directFactor, float reverseFactor) {
    // m = 4 and a NaN m take the reverse form.
    return m < 4.f ? directPower * (m * directFactor) : reversePower * ((8.f - m) * reverseFactor);
}

// carried swung so that its axis k follows driverB's, expressed through L = carried⁻¹ · driverB.
Matrix4f swung(const Matrix4f& carried, const Matrix4f& driverB, int k) {
    const Matrix4f L = carried.inverse() * driverB;
    const Vector3f v = math::normalizedPacked(axisOf(L, k));
    const Quaternionf q = math::rotationQuaternion(k == 1 ? Vector3f::UnitY() : Vector3f::UnitZ(), v);
    return carried * common::setRotationInMatrix(L, q.toRotationMatrix());
}

}  // namespace

Matrix4f correct_joints_impl(float blend, const Vector3f& moveVector, const Vector3f& translate, const Vector3f& rotate,
                             const Matrix4f& driverA, const Matrix4f& bindPoseA, const Matrix4f& driverB,
                             const Matrix4f& bindPoseB) {
    return blendedJoint(blend, moveVector, translate, rotate, carriedBindPose(driverA, bindPoseA, bindPoseB), driverB);
}

std::pair<Vector3f, Matrix4f> yaw(float directPower, float reversePower, const Matrix4f& carried,
                                  const Matrix4f& driverB, float directFactor, float reverseFactor) {
    const Matrix4f N = swung(carried, driverB, 1);
    const Vector3f nx = math::normalizedPacked(axisOf(N, 0)), ny = math::normalizedPacked(axisOf(N, 1)),
                   nz = math::normalizedPacked(axisOf(N, 2));
    const Vector3f bx = math::normalizedPacked(axisOf(driverB, 0));
    const Vector3f p = math::normalizedPacked(bx - ny * ny.dot(bx));
    float m = measure(nx, p);
    if (nz.dot(p) < 0.f) m = 8.f - m;
    return {Vector3f(m, 0.f, push(m, directPower, reversePower, directFactor, reverseFactor)), N};
}

std::pair<Vector3f, Matrix4f> pitch(float directPower, float reversePower, const Matrix4f& carried,
                                    const Matrix4f& driverB, float directFactor, float reverseFactor) {
    const Matrix4f N = swung(carried, driverB, 2);
    const Vector3f nx = math::normalizedPacked(axisOf(N, 0)), ny = math::normalizedPacked(axisOf(N, 1)),
                   nz = math::normalizedPacked(axisOf(N, 2));
    const Vector3f bx = math::normalizedPacked(axisOf(driverB, 0));
    const Vector3f p = math::normalizedPacked(bx - nz * nz.dot(bx));
    float m = measure(nx, p);
    if (ny.dot(p) > 0.f) m = 8.f - m;
    return {Vector3f(m, push(m, directPower, reversePower, directFactor, reverseFactor), 0.f), N};
}

std::pair<Vector3f, Matrix4f> pitch_yaw_roll_impl(bool pitchYaw, float directPower, float reversePower,
                                                  const Matrix4f& driverA, const Matrix4f& bindPoseA,
                                                  const Matrix4f& driverB, const Matrix4f& bindPoseB) {
    const Matrix4f carried = carriedBindPose(driverA, bindPoseA, bindPoseB);
    return pitchYaw ? yaw(directPower, reversePower, carried, driverB, 1.f, 1.f)
                    : pitch(directPower, reversePower, carried, driverB, 1.f, 1.f);
}

Matrix4f correct_joints_ext_impl(bool pitchYaw, float blend, float directPower, float reversePower, float limitPositive,
                                 float limitNegative, float boneWeight, const Matrix4f& additionalBone,
                                 const Matrix4f& additionalBoneTPose, const Vector3f& translate, const Vector3f& rotate,
                                 const Matrix4f& driverA, const Matrix4f& bindPoseA, const Matrix4f& driverB,
                                 const Matrix4f& bindPoseB) {
    const Matrix4f carried = carriedBindPose(driverA, bindPoseA, bindPoseB);
    const Vector3f value = pitchYaw
                               ? yaw(directPower, reversePower, carried, driverB, limitPositive, limitNegative).first
                               : pitch(directPower, reversePower, carried, driverB, limitPositive, limitNegative).first;
    Matrix4f W = blendedJoint(blend, value, translate, rotate, carried, driverB);
    const Eigen::Vector4f p = additionalBone * additionalBoneTPose.col(3);
    const double rest = 1.0 - static_cast<double>(boneWeight);
    for (int i = 0; i < 3; ++i) {
        const float weighted = boneWeight * p[i];
        W(i, 3) = static_cast<float>(static_cast<double>(weighted) + rest * static_cast<double>(W(i, 3)));
    }
    return W;
}

}  // namespace domain::scene::rig_node::library::detail
