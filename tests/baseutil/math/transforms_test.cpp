#include <cmath>

#include <gtest/gtest.h>

#include "common/math/linear_segment_transform.h"
#include "common/math/matrix_utils.h"
#include "common/math/orthogonal_transform.h"
#include "common/math/rotation_utils.h"
#include "support/log_capture.h"

namespace {

constexpr float kPi = 3.1415927f;

bool sameRotation(const Eigen::Quaternionf& a, const Eigen::Quaternionf& b, float tol = 1e-5f) {
    return std::abs(std::abs(a.dot(b)) - 1.0f) < tol;
}

Eigen::Matrix4f withBlock(const Eigen::Matrix3f& block) {
    return common::getMatrix4fFromM3AndTranslation(block, {1, 2, 3});
}

TEST(MatrixUtilsTest, ModelMatrixLayout) {
    const Eigen::Vector3f t(1, -2, 3), s(2, 3, 4);
    const Eigen::Quaternionf q = math::quaternionByAngleAxis(Eigen::Vector3f(1, 1, 0).normalized(), 0.7f);
    const Eigen::Matrix4f m = common::getModelMatrix(t, q, s);
    EXPECT_EQ(m.row(3), Eigen::RowVector4f(0, 0, 0, 1));
    EXPECT_EQ(common::getTranslateFromMatrix(m), t);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE((m.block<3, 1>(0, i).isApprox(q.toRotationMatrix().col(i) * s[i])));
    // translate · rotate · scale applied to a point.
    const Eigen::Vector3f p(0.5f, 0.25f, -1);
    EXPECT_TRUE(common::transformPoint(m, p).isApprox(q * s.cwiseProduct(p) + t));
    EXPECT_TRUE(common::transformVector(m, p).isApprox(q * s.cwiseProduct(p)));
    EXPECT_EQ(common::getMatrix4fFromTransformWithScale({t, q}, s), m);
    EXPECT_TRUE(common::getMatrix4fFromTransform({t, q}).isApprox(common::getModelMatrix(t, q, {1, 1, 1})));
    const Eigen::Matrix4f rt = common::getRotationTranslationMatrix(t, {1, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(common::transformVector(rt, {1, 0, 0}).isApprox(Eigen::Vector3f(0, 1, 0)));
}

TEST(MatrixUtilsTest, BlockAndColumnEdits) {
    Eigen::Matrix4f m;
    m << 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16;
    const Eigen::Matrix3f r = Eigen::Matrix3f::Constant(-1);
    const Eigen::Matrix4f withRotation = common::setRotationInMatrix(m, r);
    EXPECT_EQ(common::getMatrix3fFromM4f(withRotation), r);
    EXPECT_EQ(withRotation.col(3), m.col(3));
    EXPECT_EQ(withRotation.row(3), Eigen::RowVector4f(0, 0, 0, 16));
    const Eigen::Matrix4f moved = common::setTranslationInMatrix(m, {0, 0, 0});
    EXPECT_EQ(moved.col(3), Eigen::Vector4f(0, 0, 0, 16));
    EXPECT_EQ(common::addTranslationInMatrix(m, {1, 1, 1}).col(3), Eigen::Vector4f(5, 9, 13, 16));
    // No division by the fourth coordinate.
    EXPECT_EQ(common::transformPoint(m, {1, 0, 0}), Eigen::Vector3f(5, 13, 21));
    EXPECT_EQ(common::getVector3fFromVector4f({2, 4, 6, 2}), Eigen::Vector3f(2, 4, 6));
    EXPECT_EQ(common::getM3fDiag(common::getMatrix3fFromM4f(m)), Eigen::Vector3f(1, 6, 11));
    EXPECT_EQ(common::makeDiagM3({1, 2, 3}), common::makeScaleMatrix({1, 2, 3}));
    EXPECT_EQ(common::makeUniformScaleMatrix(2), common::makeScaleMatrix(common::getUniformVector3f(2)));
    EXPECT_EQ(common::makeTranslationMatrix({1, 2, 3}),
              common::getMatrix4fFromM3AndTranslation(Eigen::Matrix3f::Identity(), {1, 2, 3}));
    const Eigen::Matrix3f third = Eigen::Matrix3f::Constant(1.0f / 3.0f);
    EXPECT_EQ(common::getMatrix3fFromMatrix3d(common::getMatrix3dFromMatrix3f(third)), third);
}

TEST(MatrixUtilsTest, DecomposeRecoversModelMatrix) {
    const Eigen::Vector3f t(4, 5, -6), s(0.5f, 2, 3);
    const Eigen::Quaternionf q = math::quaternionByAngleAxis(Eigen::Vector3f(1, -2, 0.5f).normalized(), 2.1f);
    const auto [translation, rotation, scale] = common::decomposeMatrix(common::getModelMatrix(t, q, s));
    EXPECT_EQ(translation, t);
    EXPECT_TRUE(sameRotation(rotation, q));
    EXPECT_TRUE(scale.isApprox(s));
}

TEST(MatrixUtilsTest, DecomposeMirroredBlockNegatesAllScales) {
    const auto [translation, rotation, scale] =
        common::decomposeMatrix(withBlock(Eigen::Vector3f(-1, 1, 1).asDiagonal()));
    EXPECT_EQ(scale, Eigen::Vector3f(-1, -1, -1));
    EXPECT_TRUE(sameRotation(rotation, Eigen::Quaternionf(0, 1, 0, 0)));
}

TEST(MatrixUtilsTest, DecomposeZeroColumnLogsAndGoesOn) {
    vk_test::LogCapture capture;
    Eigen::Matrix3f block = Eigen::Matrix3f::Identity();
    block.col(0).setZero();
    const auto [translation, rotation, scale] = common::decomposeMatrix(withBlock(block));
    EXPECT_EQ(scale.x(), 0.0f);
    ASSERT_EQ(capture.records.size(), 1u);
    EXPECT_EQ(capture.records[0].level, el::Level::Info);
    EXPECT_EQ(capture.records[0].text, "scale by component 0 is zero");
}

TEST(OrthogonalTransformTest, CompositionAndDifferences) {
    const math::OrthogonalTransform a{{1, 2, 3}, math::quaternionByAngleAxis(Eigen::Vector3f(0, 0, 1), 0.5f)};
    const math::OrthogonalTransform b{{-1, 0, 4}, math::quaternionByAngleAxis(Eigen::Vector3f(1, 0, 0), -1.2f)};
    const Eigen::Vector3f p(0.3f, 0.2f, 0.1f);
    EXPECT_TRUE(math::transformPoint(math::combineTransforms(a, b), p)
                    .isApprox(math::transformPoint(a, math::transformPoint(b, p))));
    EXPECT_TRUE(math::inverseTransformPoint(a, math::transformPoint(a, p)).isApprox(p));

    const auto back = math::combineTransforms(a, math::transformsDifference(a, b));
    EXPECT_TRUE(back.position.isApprox(b.position));
    EXPECT_TRUE(sameRotation(back.rotation, b.rotation));
    const auto shifted = math::shiftTransform(math::shiftFromTransforms(a, b), a);
    EXPECT_TRUE(shifted.position.isApprox(b.position));
    EXPECT_TRUE(sameRotation(shifted.rotation, b.rotation));

    const auto none = math::transformsDifference(a, a);
    EXPECT_TRUE(none.position.isZero(1e-6f));
    EXPECT_TRUE(sameRotation(none.rotation, Eigen::Quaternionf::Identity()));
}

TEST(LinearSegmentTransformTest, MapsSegments) {
    EXPECT_EQ(math::LinearSegmentTransform(0, 0, 5, 10).transform(3), 8.0f);
    EXPECT_EQ(math::LinearSegmentTransform(0, 2, 10, 10).transform(3), 13.0f);
    const math::LinearSegmentTransform t(0, 2, 10, 20);
    EXPECT_EQ(t.transform(1), 15.0f);
    EXPECT_EQ(t.transformInverse(15), 1.0f);
    EXPECT_EQ(t.transformInverse(t.transform(kPi)), kPi);
}

}  // namespace
