#include "common/math/geometry/vector_operations.h"

#include <cmath>
#include <ostream>
#include <random>

#include <gtest/gtest.h>

#include "common/math/geometry/spherical.h"
#include "common/math/matrix_utils.h"

namespace {

using Eigen::Vector2f;
using Eigen::Vector3f;

constexpr float kPi = 3.1415927f;

bool sameRotation(const Eigen::Quaternionf& a, const Eigen::Quaternionf& b, float tol = 1e-5f) {
    return std::abs(std::abs(a.dot(b)) - 1.0f) < tol;
}

struct PerpendicularCase {
    Vector3f v;
    Vector3f expected;
};

void PrintTo(const PerpendicularCase& c, std::ostream* os) {
    *os << "(" << c.v.transpose() << ")";
}

class PerpendicularTest : public ::testing::TestWithParam<PerpendicularCase> {};
TEST_P(PerpendicularTest, Candidates) {
    const auto& c = GetParam();
    EXPECT_TRUE(math::calculatePerpendicularVector(c.v).isApprox(c.expected) ||
                (c.expected.isZero() && math::calculatePerpendicularVector(c.v).isZero()));
}
INSTANTIATE_TEST_SUITE_P(Cases, PerpendicularTest,
                         ::testing::Values(PerpendicularCase{{1, 2, 3}, Vector3f(-5, 1, 1).normalized()},
                                           PerpendicularCase{{0, 0, 1}, Vector3f(1, 1, 0).normalized()},
                                           PerpendicularCase{{1, -1, 0}, Vector3f::Zero()},
                                           PerpendicularCase{{0, 1, -1}, Vector3f::Zero()}));

TEST(VectorOperationsTest, PerpendicularSafeAndCollinear) {
    EXPECT_EQ(math::calculatePerpendicularVectorSafe(Vector3f::Zero()), Vector3f(0, 0, 1));
    EXPECT_TRUE(math::calculatePerpendicularVectorSafe({1, 2, 3}).isApprox(Vector3f(-5, 1, 1).normalized()));
    EXPECT_TRUE(math::pointsAreOnLine({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1e-6f));
    EXPECT_FALSE(math::pointsAreOnLine({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1e-6f));
    EXPECT_TRUE(math::pointsAreOnLine({1, 1, 1}, {1, 1, 1}, {5, 0, 0}, 1e-6f));
}

TEST(VectorOperationsTest, TriangleFrames) {
    const math::Triangle t{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    EXPECT_EQ(math::calculatePlaneNormal(t), Vector3f(0, 1, 0));
    EXPECT_TRUE(math::basicMatrixCalculation(t).isIdentity());
    const auto frame = math::basicTransformFromTriangle(t);
    EXPECT_TRUE(frame.position.isZero());
    EXPECT_TRUE(frame.rotation.coeffs().isApprox(Eigen::Quaternionf::Identity().coeffs()));

    const math::Triangle skew{{1, 2, 3}, {2, 4, 3}, {0, 1, 7}};
    const Eigen::Matrix4f m = math::basicMatrixCalculation(skew);
    const Eigen::Matrix3f axes = m.topLeftCorner<3, 3>();
    EXPECT_TRUE((axes.transpose() * axes).isIdentity(1e-6f));
    EXPECT_NEAR(axes.determinant(), 1.0f, 1e-6f);
    EXPECT_TRUE(axes.col(2).isApprox(Vector3f(1, 2, 0).normalized()));
    EXPECT_TRUE(axes.col(1).isApprox(math::calculatePlaneNormal(skew)));
    EXPECT_TRUE(sameRotation(math::basicTransformFromTriangle(skew).rotation, Eigen::Quaternionf(axes)));
}

TEST(VectorOperationsTest, TriangleBasedTransformation) {
    const math::Triangle t{{1, 2, 3}, {2, 4, 3}, {0, 1, 7}};
    const auto [translation, rotation, scale] = math::triangleBasedTransformation(t, t);
    EXPECT_TRUE(translation.isZero(1e-5f));
    EXPECT_TRUE(sameRotation(rotation, Eigen::Quaternionf::Identity()));
    EXPECT_TRUE(scale.isApprox(Vector3f::Ones(), 1e-5f));

    const Vector3f w(0.5f, -3, 2);
    const math::Triangle moved{t.point1 + w, t.point2 + w, t.point3 + w};
    EXPECT_TRUE(std::get<0>(math::triangleBasedTransformation(t, moved)).isApprox(w, 1e-5f));

    // The carrying matrix maps the first triangle's corners onto a congruent second one.
    const Eigen::Quaternionf q(Eigen::AngleAxisf(0.9f, Vector3f(1, 1, 0).normalized()));
    const math::Triangle turned{q * t.point1 + w, q * t.point2 + w, q * t.point3 + w};
    const auto [tr, rot, sc] = math::triangleBasedTransformation(t, turned);
    const Eigen::Matrix4f carry = common::getModelMatrix(tr, rot, sc);
    EXPECT_TRUE(common::transformPoint(carry, t.point3).isApprox(turned.point3, 1e-5f));
}

TEST(VectorOperationsTest, DipoleCoordinates) {
    const Vector3f p1(1, 0, 0), p2(0, 1, 0);
    EXPECT_TRUE(math::directionFromDipole({0, kPi / 2}, p1, p2).isApprox(Vector3f(0, 1, 0), 1e-6f));
    EXPECT_TRUE(math::directionFromDipole({kPi / 4, 0}, p1, p2).isApprox(Vector3f(0, 0, 1), 1e-6f));
    EXPECT_TRUE(math::dipoleCoordinatesFromDirection({0, 1, 0}, p1, p2).isApprox(Vector2f(0, kPi / 2), 1e-4f));
    EXPECT_TRUE(math::dipoleCoordinatesFromDirection({0, 0, 1}, p1, p2).isApprox(Vector2f(kPi / 4, 0), 1e-4f));

    // Round trips over directions away from the poles.
    std::mt19937 engine(4);
    std::uniform_real_distribution<float> alpha(-0.6f, 0.6f), beta(0.3f, 2.5f);
    for (int i = 0; i < 100; ++i) {
        const Vector2f coords(alpha(engine), beta(engine));
        const Vector3f dir = math::directionFromDipole(coords, p1, p2);
        const Vector2f back = math::dipoleCoordinatesFromDirection(dir, p1, p2);
        EXPECT_TRUE(math::directionFromDipole(back, p1, p2).normalized().isApprox(dir.normalized(), 1e-3f))
            << coords.transpose() << " / " << back.transpose();
    }
}

TEST(VectorOperationsTest, SphericalAngles) {
    using common::math::coordinate_system::spherical::getPhiTheta;
    struct Case {
        Vector3f d;
        Vector2f expected;
    };
    for (const auto& c : {Case{{1, 0, 0}, {kPi / 2, 0}}, Case{{-1, 0, 0}, {-kPi / 2, 0}}, Case{{0, 1, 0}, {0, 0}},
                          Case{{0, 1, 1}, {0, kPi / 4}}, Case{{0, 0, -1}, {-kPi, 0}}, Case{{0, 0, 0}, {0, 0}},
                          Case{{1, -1, 0}, {kPi / 2, -kPi / 4}}}) {
        const Vector2f angles = getPhiTheta(c.d);
        EXPECT_NEAR(angles.x(), c.expected.x(), 1e-6f) << c.d.transpose();
        EXPECT_NEAR(angles.y(), c.expected.y(), 1e-6f) << c.d.transpose();
    }
}

}  // namespace
