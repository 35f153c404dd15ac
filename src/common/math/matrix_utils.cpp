#include "common/math/matrix_utils.h"

#include "common/math/orthogonal_transform.h"
#include "common/math/rotation_utils.h"
#include "logger/scoped_logger.h"

namespace common {

Eigen::Matrix4f getModelMatrix(const Eigen::Vector3f& translation, const Eigen::Quaternionf& rotation,
                               const Eigen::Vector3f& scale) {
    return getMatrix4fFromM3AndTranslation(rotation.toRotationMatrix() * scale.asDiagonal(), translation);
}

Eigen::Matrix4f getMatrix4fFromTransformWithScale(const ::math::OrthogonalTransform& transform,
                                                  const Eigen::Vector3f& scale) {
    return getModelMatrix(transform.position, transform.rotation, scale);
}

Eigen::Matrix4f getMatrix4fFromTransform(const ::math::OrthogonalTransform& transform) {
    return getMatrix4fFromM3AndTranslation(transform.rotation.toRotationMatrix(), transform.position);
}

Eigen::Matrix4f getRotationTranslationMatrix(const Eigen::Vector3f& translation, const Eigen::Vector3f& from,
                                             const Eigen::Vector3f& to) {
    return getMatrix4fFromM3AndTranslation(::math::getFromTwoVectors(from, to).toRotationMatrix(), translation);
}

Eigen::Matrix4f getMatrix4fFromM3AndTranslation(const Eigen::Matrix3f& m, const Eigen::Vector3f& t) {
    Eigen::Matrix4f result = Eigen::Matrix4f::Identity();
    result.topLeftCorner<3, 3>() = m;
    result.topRightCorner<3, 1>() = t;
    return result;
}

Eigen::Matrix4f makeTranslationMatrix(const Eigen::Vector3f& t) {
    return getMatrix4fFromM3AndTranslation(Eigen::Matrix3f::Identity(), t);
}

Eigen::Matrix3f makeScaleMatrix(const Eigen::Vector3f& s) {
    return s.asDiagonal();
}

Eigen::Matrix3f makeDiagM3(const Eigen::Vector3f& s) {
    return makeScaleMatrix(s);
}

Eigen::Matrix3f makeUniformScaleMatrix(float s) {
    return makeScaleMatrix(getUniformVector3f(s));
}

Eigen::Vector3f getUniformVector3f(float s) {
    return Eigen::Vector3f::Constant(s);
}

Eigen::Vector3f getM3fDiag(const Eigen::Matrix3f& m) {
    return m.diagonal();
}

Eigen::Matrix3f getMatrix3fFromM4f(const Eigen::Matrix4f& m) {
    return m.topLeftCorner<3, 3>();
}

Eigen::Matrix3f extractMatrix3fFromMatrix4f(const Eigen::Matrix4f& m) {
    return getMatrix3fFromM4f(m);
}

Eigen::Vector3f getTranslateFromMatrix(const Eigen::Matrix4f& m) {
    return m.topRightCorner<3, 1>();
}

Eigen::Matrix4f setTranslationInMatrix(const Eigen::Matrix4f& m, const Eigen::Vector3f& t) {
    Eigen::Matrix4f result = m;
    result.topRightCorner<3, 1>() = t;
    return result;
}

Eigen::Matrix4f addTranslationInMatrix(const Eigen::Matrix4f& m, const Eigen::Vector3f& t) {
    Eigen::Matrix4f result = m;
    result.topRightCorner<3, 1>() += t;
    return result;
}

Eigen::Matrix4f setRotationInMatrix(const Eigen::Matrix4f& m, const Eigen::Matrix3f& r) {
    Eigen::Matrix4f result = m;
    result.topLeftCorner<3, 3>() = r;
    result.bottomLeftCorner<1, 3>().setZero();
    return result;
}

Eigen::Vector3f transformPoint(const Eigen::Matrix4f& m, const Eigen::Vector3f& p) {
    return (m * getPoint4fFromVector3f(p)).head<3>();
}

Eigen::Vector3f transformVector(const Eigen::Matrix4f& m, const Eigen::Vector3f& v) {
    return (m * getVector4fFromVector3f(v)).head<3>();
}

Eigen::Vector4f getPoint4fFromVector3f(const Eigen::Vector3f& p) {
    return {p.x(), p.y(), p.z(), 1.0f};
}

Eigen::Vector4f getVector4fFromVector3f(const Eigen::Vector3f& v) {
    return {v.x(), v.y(), v.z(), 0.0f};
}

Eigen::Vector3f getVector3fFromVector4f(const Eigen::Vector4f& v) {
    return v.head<3>();
}

Eigen::Matrix3d getMatrix3dFromMatrix3f(const Eigen::Matrix3f& m) {
    return m.cast<double>();
}

Eigen::Matrix3f getMatrix3fFromMatrix3d(const Eigen::Matrix3d& m) {
    return m.cast<float>();
}

Eigen::Vector3d getVector3dFromVector3f(const Eigen::Vector3f& v) {
    return v.cast<double>();
}

Eigen::Vector3f getVector3fFromVector3d(const Eigen::Vector3d& v) {
    return v.cast<float>();
}

std::tuple<Eigen::Vector3f, Eigen::Quaternionf, Eigen::Vector3f> decomposeMatrix(const Eigen::Matrix4f& m) {
    const Eigen::Vector3f translation = getTranslateFromMatrix(m);
    Eigen::Matrix3f block = getMatrix3fFromM4f(m);
    Eigen::Vector3f scale = block.colwise().norm().transpose();
    // A mirrored block is reported as negative scales, never as a mirrored rotation.
    if (block.determinant() < 0.0f) scale = -scale;
    for (int i = 0; i < 3; ++i) {
        if (scale[i] == 0.0f) {
            VK_LOG(Info) << "scale by component " << i << " is zero";
            continue;
        }
        block.col(i) /= scale[i];
    }
    return {translation, Eigen::Quaternionf(block), scale};
}

}  // namespace common
