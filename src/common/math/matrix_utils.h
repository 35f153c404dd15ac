#pragma once

#include <tuple>

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace math {
struct OrthogonalTransform;
}

// Building, taking apart and applying 4×4 model matrices. Model matrices are affine and
// column-major: the upper 3×3 block is rotation times scale, column 3 the translation.
namespace common {

// translate · rotate · scale: upper 3×3 = R(q)·diag(scale), column 3 = translation.
Eigen::Matrix4f getModelMatrix(const Eigen::Vector3f& translation, const Eigen::Quaternionf& rotation,
                               const Eigen::Vector3f& scale);
// getModelMatrix(position, rotation, scale) of the transform.
Eigen::Matrix4f getMatrix4fFromTransformWithScale(const ::math::OrthogonalTransform& transform,
                                                  const Eigen::Vector3f& scale);
// The rigid transform as a matrix.
Eigen::Matrix4f getMatrix4fFromTransform(const ::math::OrthogonalTransform& transform);
// Rotation turning from onto to, with the translation in column 3.
Eigen::Matrix4f getRotationTranslationMatrix(const Eigen::Vector3f& translation, const Eigen::Vector3f& from,
                                             const Eigen::Vector3f& to);
// Upper 3×3 = m, column 3 = t, last row (0, 0, 0, 1).
Eigen::Matrix4f getMatrix4fFromM3AndTranslation(const Eigen::Matrix3f& m, const Eigen::Vector3f& t);
// The identity with column 3 = t.
Eigen::Matrix4f makeTranslationMatrix(const Eigen::Vector3f& t);
// diag(s).
Eigen::Matrix3f makeScaleMatrix(const Eigen::Vector3f& s);
// diag(s).
Eigen::Matrix3f makeDiagM3(const Eigen::Vector3f& s);
// diag(s, s, s).
Eigen::Matrix3f makeUniformScaleMatrix(float s);
// (s, s, s).
Eigen::Vector3f getUniformVector3f(float s);
// The diagonal (m(0,0), m(1,1), m(2,2)).
Eigen::Vector3f getM3fDiag(const Eigen::Matrix3f& m);
// The upper-left 3×3 block.
Eigen::Matrix3f getMatrix3fFromM4f(const Eigen::Matrix4f& m);
// The upper-left 3×3 block.
Eigen::Matrix3f extractMatrix3fFromMatrix4f(const Eigen::Matrix4f& m);
// Rows 0 to 2 of column 3.
Eigen::Vector3f getTranslateFromMatrix(const Eigen::Matrix4f& m);
// m with rows 0 to 2 of column 3 replaced by t.
Eigen::Matrix4f setTranslationInMatrix(const Eigen::Matrix4f& m, const Eigen::Vector3f& t);
// m with t added to rows 0 to 2 of column 3.
Eigen::Matrix4f addTranslationInMatrix(const Eigen::Matrix4f& m, const Eigen::Vector3f& t);
// m with the upper 3×3 replaced by r and the first three entries of the last row zeroed.
Eigen::Matrix4f setRotationInMatrix(const Eigen::Matrix4f& m, const Eigen::Matrix3f& r);
// First three rows of m·(p, 1); no perspective division.
Eigen::Vector3f transformPoint(const Eigen::Matrix4f& m, const Eigen::Vector3f& p);
// First three rows of m·(v, 0).
Eigen::Vector3f transformVector(const Eigen::Matrix4f& m, const Eigen::Vector3f& v);
// (p, 1).
Eigen::Vector4f getPoint4fFromVector3f(const Eigen::Vector3f& p);
// (v, 0).
Eigen::Vector4f getVector4fFromVector3f(const Eigen::Vector3f& v);
// The first three coefficients; no division by the fourth.
Eigen::Vector3f getVector3fFromVector4f(const Eigen::Vector4f& v);
// Element-wise widening to double.
Eigen::Matrix3d getMatrix3dFromMatrix3f(const Eigen::Matrix3f& m);
// Element-wise rounding to float.
Eigen::Matrix3f getMatrix3fFromMatrix3d(const Eigen::Matrix3d& m);
// Element-wise widening to double.
Eigen::Vector3d getVector3dFromVector3f(const Eigen::Vector3f& v);
// Element-wise rounding to float.
Eigen::Vector3f getVector3fFromVector3d(const Eigen::Vector3d& v);

// Translation, rotation and per-axis scale of an affine matrix. A mirrored block gives
// negative scales on all three axes; a zero column is logged and left unscaled.
std::tuple<Eigen::Vector3f, Eigen::Quaternionf, Eigen::Vector3f> decomposeMatrix(const Eigen::Matrix4f& m);

}  // namespace common
