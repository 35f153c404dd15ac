#include "domain/scene/rig_node/library/untwist_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Eigen/Geometry>

#include "common/math/matrix_utils.h"
#include "common/math/rotation_utils.h"

namespace domain::scene::rig_node::library {

using Eigen::Matrix3f;
using Eigen::Matrix4f;
using Eigen::Quaternionf;
using Eigen::Vector3f;

Matrix4f untwist(float weight, float roll, int axis, bool negateRoot, Matrix4f rootMatrix, const Matrix4f& matrix) {
    // The remainder keeps the sign of axis before the absolute value: −1 gives 1.
    const int k = std::abs(axis % 3);
    const int k1 = (k + 1) % 3;
    const int k2 = (k + 2) % 3;
    Vector3f A = rootMatrix.block<3, 1>(0, k);
    if (negateRoot) A = -A;
    const Vector3f U = rootMatrix.block<3, 1>(0, k1).normalized();
    Matrix3f F;
    F.col(k) = A;
    F.col(k1) = U;
    F.col(k2) = A.cross(U);
    rootMatrix = common::setRotationInMatrix(rootMatrix, F);

    const Vector3f B = matrix.block<3, 1>(0, k);
    const Quaternionf r = math::rotationQuaternion(A, B);
    // Eigen's rotation matrix of a quaternion is the unit formula, applied without normalising.
    const Quaternionf qR(Matrix3f(r.toRotationMatrix() * rootMatrix.topLeftCorner<3, 3>()));
    const Quaternionf qM(Matrix3f(matrix.topLeftCorner<3, 3>()));
    const float w = std::clamp(weight, 0.f, 1.f);
    const Quaternionf q = qR.slerp(1.f - w, qM);
    const Vector3f rollAxis = B * std::sin(roll / 2.f);
    const Quaternionf qRoll(std::cos(roll / 2.f), rollAxis.x(), rollAxis.y(), rollAxis.z());
    Matrix4f result = common::setRotationInMatrix(Matrix4f::Identity(), (qRoll * q).toRotationMatrix());
    result.block<3, 1>(0, 3) = matrix.block<3, 1>(0, 3);
    return result;
}

}  // namespace domain::scene::rig_node::library
