#include "common/math/rotation_utils.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.1415927f;

bool sameRotation(const Eigen::Quaternionf& a, const Eigen::Quaternionf& b, float tol = 1e-5f) {
    return std::abs(std::abs(a.dot(b)) - 1.0f) < tol;
}

bool isIdentity(const Eigen::Quaternionf& q) {
    return q.coeffs().isApprox(Eigen::Quaternionf::Identity().coeffs(), 1e-6f);
}

TEST(RotationUtilsTest, AngleAxisAndPower) {
    const Eigen::Quaternionf q = math::quaternionByAngleAxis(Eigen::Vector3f::UnitZ(), kPi / 2);
    EXPECT_TRUE(q.coeffs().isApprox(Eigen::Vector4f(0, 0, std::sin(kPi / 4), std::cos(kPi / 4))));

    // A quaternion with negative w: the half is taken of the shorter rotation.
    const Eigen::Quaternionf longWay(-std::cos(0.3f), std::sin(0.3f), 0, 0);  // −(rotation by −0.6 about X)
    const Eigen::Quaternionf half = math::quaternionPower(longWay, 0.5f);
    EXPECT_TRUE(sameRotation(half, math::quaternionByAngleAxis(Eigen::Vector3f::UnitX(), -0.3f)));
    EXPECT_GT(half.w(), 0.9f);
    EXPECT_TRUE(math::scaleRotationByAngle(0.5f, longWay).coeffs().isApprox(half.coeffs()));
    for (float t : {-2.0f, 0.0f, 0.5f, 3.0f}) {
        EXPECT_TRUE(isIdentity(math::quaternionPower(Eigen::Quaternionf::Identity(), t)));
    }
}

TEST(RotationUtilsTest, QuaternionsFromTwoVectors) {
    const Eigen::Vector3f v(1, 2, 3);
    EXPECT_TRUE(isIdentity(math::rotationQuaternion(v, v)));
    const Eigen::Quaternionf opposite = math::rotationQuaternion(v, -v);
    EXPECT_TRUE(opposite.vec().isZero());
    EXPECT_NEAR(opposite.w(), 0.0f, 1e-3f);  // cos(π/2) after float rounding of the cosine

    const Eigen::Quaternionf halfTurn = math::getFromTwoVectors(v, -v);
    EXPECT_NEAR(halfTurn.norm(), 1.0f, 1e-6f);
    EXPECT_NEAR(halfTurn.w(), 0.0f, 1e-3f);
    EXPECT_NEAR(halfTurn.vec().dot(v), 0.0f, 1e-3f);
    EXPECT_TRUE((halfTurn * v).isApprox(-v, 1e-3f));

    const Eigen::Vector3f from(1, 0, 0), to(0, 2, 2);
    EXPECT_TRUE((math::rotationQuaternion(from, to) * from).isApprox(to.normalized(), 1e-6f));
    EXPECT_TRUE((math::getFromTwoVectors(from, to) * from).isApprox(to.normalized(), 1e-6f));
}

TEST(RotationUtilsTest, SignedAngleAboutAxis) {
    const Eigen::Vector3f x = Eigen::Vector3f::UnitX(), y = Eigen::Vector3f::UnitY(), z = Eigen::Vector3f::UnitZ();
    EXPECT_NEAR(math::angleFromTwoVectorsAroundAxis(x, y, z), kPi / 2, 1e-6f);
    EXPECT_NEAR(math::angleFromTwoVectorsAroundAxis(x, y, -z), -kPi / 2, 1e-6f);
    // Components along the axis do not count.
    EXPECT_NEAR(math::angleFromTwoVectorsAroundAxis(x + 5 * z, -y - 3 * z, z), -kPi / 2, 1e-6f);
}

TEST(RotationUtilsTest, SwingTwist) {
    const Eigen::Vector3f axis = Eigen::Vector3f::UnitY();
    const Eigen::Quaternionf about = math::quaternionByAngleAxis(axis, 0.8f);
    auto [swing, twist] = math::quaternionSwingTwist(about, axis);
    EXPECT_TRUE(isIdentity(swing));
    EXPECT_TRUE(twist.coeffs().isApprox(about.coeffs()));

    const Eigen::Quaternionf perpendicular = math::quaternionByAngleAxis(Eigen::Vector3f::UnitX(), 1.2f);
    std::tie(swing, twist) = math::quaternionSwingTwist(perpendicular, axis);
    EXPECT_TRUE(isIdentity(twist));
    EXPECT_TRUE(swing.coeffs().isApprox(perpendicular.coeffs()));

    // Half turn about a perpendicular axis: w and d are both 0.
    const Eigen::Quaternionf halfTurn(0, 1, 0, 0);
    std::tie(swing, twist) = math::quaternionSwingTwist(halfTurn, axis);
    EXPECT_TRUE(isIdentity(twist));
    EXPECT_TRUE(swing.coeffs().isApprox(halfTurn.coeffs()));

    const Eigen::Quaternionf general = math::quaternionByAngleAxis(Eigen::Vector3f(1, 2, -1).normalized(), 1.3f);
    const Eigen::Vector3f longAxis(0, 3, 0);  // need not be unit
    std::tie(swing, twist) = math::quaternionSwingTwist(general, longAxis);
    EXPECT_TRUE(sameRotation(swing * twist, general));
    EXPECT_NEAR(twist.vec().normalized().cross(axis).norm(), 0.0f, 1e-5f);
    EXPECT_NEAR((swing * axis).dot(general * axis), 1.0f, 1e-5f);  // the swing moves the axis
    auto [twist2, swing2] = math::quaternionTwistSwing(general, longAxis);
    EXPECT_TRUE(sameRotation(twist2 * swing2, general));
    EXPECT_TRUE(twist2.coeffs().isApprox(twist.coeffs()));

    EXPECT_FALSE(math::quaternionSwingTwistSafe(general, Eigen::Vector3f::Zero()).has_value());
    EXPECT_FALSE(math::quaternionSwingTwistSafe(Eigen::Quaternionf::Identity(), axis).has_value());
    const auto identityParts = math::quaternionSwingTwist(Eigen::Quaternionf::Identity(), axis);
    EXPECT_TRUE(isIdentity(identityParts.first));
    EXPECT_TRUE(isIdentity(identityParts.second));
    const auto safe = math::quaternionSwingTwistSafe(general, longAxis);
    ASSERT_TRUE(safe.has_value());
    EXPECT_TRUE(safe->first.coeffs().isApprox(swing.coeffs()));
}

TEST(RotationUtilsTest, TransformRotationConjugates) {
    const Eigen::Quaternionf frame = math::quaternionByAngleAxis(Eigen::Vector3f::UnitZ(), kPi / 2);
    const Eigen::Quaternionf r = math::quaternionByAngleAxis(Eigen::Vector3f::UnitX(), 0.5f);
    // A rotation about X seen through a quarter turn about Z is a rotation about Y.
    EXPECT_TRUE(
        sameRotation(math::transformRotation(frame, r), math::quaternionByAngleAxis(Eigen::Vector3f::UnitY(), 0.5f)));
}

struct FlipCase {
    Eigen::Vector3f reference;
    Eigen::Vector3f angles;
    Eigen::Vector3f expected;
};

void PrintTo(const FlipCase& c, std::ostream* os) {
    *os << "(" << c.angles.transpose() << ") near (" << c.reference.transpose() << ")";
}

class EulerFlipTest : public ::testing::TestWithParam<FlipCase> {};

TEST_P(EulerFlipTest, PicksTheNearerEquivalentTriple) {
    const auto& c = GetParam();
    const math::Rotation r = math::eulerFlip(c.reference, c.angles);
    EXPECT_TRUE(r.angles().isApprox(c.expected, 1e-6f)) << r.angles().transpose();
    EXPECT_TRUE(sameRotation(r.toQuaternion(), math::Rotation(c.angles).toQuaternion()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EulerFlipTest,
    ::testing::Values(FlipCase{{0, 0, 0}, {0.1f, 0.2f, 7.0f}, {0.1f, 0.2f, 7.0f - 6.2831855f}},
                      FlipCase{{3, 3, 3}, {-0.1f, 0.2f, -0.1f}, {kPi - 0.1f, kPi - 0.2f, kPi - 0.1f}},
                      // Whole turns are removed towards a far reference.
                      FlipCase{{20, 0, -20}, {0.5f, 0.1f, 0.5f}, {0.5f + 3 * 6.2831855f, 0.1f, 0.5f - 3 * 6.2831855f}},
                      // A tie keeps the unflipped triple.
                      FlipCase{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));

TEST(RotationUtilsTest, AnglesBetweenVectorsAndLines) {
    EXPECT_EQ(common::angleBetween2Vectors({1, 0, 0}, {-2, 0, 0}), kPi);
    EXPECT_EQ(common::angleBetween2Vectors({1, 0, 0}, {1, 0, 0}), 0.0f);
    EXPECT_NEAR(common::angleBetween2Vectors({1, 0, 0}, {0, 3, 0}), kPi / 2, 1e-6f);
    EXPECT_NEAR(common::angleBetween2Lines({1, 0, 0}, {-1, 1, 0}), kPi / 4, 1e-6f);
    EXPECT_NEAR(common::angleBetween2Lines({1, 0, 0}, {1, 1, 0}), kPi / 4, 1e-6f);
    for (auto call : {&common::angleBetween2Vectors, &common::angleBetween2Lines}) {
        try {
            call({0, 0, 0}, {1, 0, 0});
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "angleBetween2Vectors(): vector norm1 * norm2 = 0");
        }
    }
    EXPECT_TRUE(std::isnan(common::angleBetween2Vectors({NAN, 0, 0}, {1, 0, 0})));
}

}  // namespace
