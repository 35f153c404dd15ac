#include "common/math/geometry/projections.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace {

using Eigen::Vector3f;

double squaredDistanceAt(const std::array<Vector3f, 4>& p, const Vector3f& x, double t) {
    const double s = 1 - t;
    const Eigen::Vector3d b = s * s * s * p[0].cast<double>() + 3 * t * s * s * p[1].cast<double>() +
                              3 * t * t * s * p[2].cast<double>() + t * t * t * p[3].cast<double>();
    return (b - x.cast<double>()).squaredNorm();
}

double closest(const std::array<Vector3f, 4>& p, const Vector3f& x) {
    return math::simpleBezierClosestPointParam(p[0], p[1], p[2], p[3], x);
}

TEST(ProjectionsTest, Lines) {
    const Vector3f d = Vector3f(1, 1, 0).normalized();
    const Vector3f o(1, 2, 3);
    EXPECT_TRUE(math::projectPointOnLine(d, o, o + 2 * d).isApprox(o + 2 * d));
    EXPECT_TRUE(math::projectPointOnLine(Vector3f::UnitX(), o, {5, 7, 9}).isApprox(Vector3f(5, 2, 3)));
    EXPECT_TRUE(math::projectPointOnBasicLine(d, d).isApprox(d));
    EXPECT_EQ(math::projectPointOnBasicLine({2, 0, 0}, {1, 0, 0}), Vector3f(4, 0, 0));
}

TEST(ProjectionsTest, BezierEndPointsAndTies) {
    const std::array<Vector3f, 4> p = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0)};
    EXPECT_EQ(closest(p, p[0]), 0.0);
    EXPECT_EQ(closest(p, p[3]), 1.0);
    // Equally far from both ends, nearer to the ends than to the middle of the arch.
    EXPECT_EQ(closest(p, {0.5f, -5, 0}), 0.0);
    // Above the arch: the interior stationary point at squared distance 1.5625.
    const double t = closest(p, {0.5f, 2, 0});
    EXPECT_NEAR(t, 0.5, 1e-9);
    EXPECT_NEAR(squaredDistanceAt(p, {0.5f, 2, 0}, t), 1.5625, 1e-9);
}

TEST(ProjectionsTest, BezierOfLowerDegree) {
    // Evenly spaced on a line: the cubic and quadratic terms vanish.
    const std::array<Vector3f, 4> line = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0)};
    EXPECT_NEAR(closest(line, {1.2f, 4, 0}), 0.4, 1e-7);
    EXPECT_EQ(closest(line, {-1, 0, 0}), 0.0);
    EXPECT_EQ(closest(line, {9, 1, 0}), 1.0);
    // A quadratic curve written as a cubic.
    const std::array<Vector3f, 4> quadratic = {Vector3f(0, 0, 0), Vector3f(2.0f / 3, 4.0f / 3, 0),
                                               Vector3f(4.0f / 3, 4.0f / 3, 0), Vector3f(2, 0, 0)};
    EXPECT_NEAR(closest(quadratic, {1, 3, 0}), 0.5, 1e-6);
    // All control points equal: every parameter is as near as any other.
    const std::array<Vector3f, 4> point = {Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1)};
    EXPECT_EQ(closest(point, {0, 0, 0}), 0.0);
}

TEST(ProjectionsTest, BezierWithNonFiniteInput) {
    const std::array<Vector3f, 4> p = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0)};
    EXPECT_EQ(closest(p, {NAN, 0, 0}), 0.0);
    EXPECT_EQ(closest(p, {INFINITY, 0, 0}), 0.0);
}

TEST(ProjectionsTest, BezierMatchesDenseSampling) {
    std::mt19937 engine(12);
    std::uniform_real_distribution<float> coordinate(-3, 3);
    const auto random = [&] { return Vector3f(coordinate(engine), coordinate(engine), coordinate(engine)); };
    for (int i = 0; i < 200; ++i) {
        const std::array<Vector3f, 4> p = {random(), random(), random(), random()};
        const Vector3f x = random();
        const double t = closest(p, x);
        ASSERT_GE(t, 0.0);
        ASSERT_LE(t, 1.0);
        double sampled = std::numeric_limits<double>::infinity();
        for (int k = 0; k <= 20000; ++k) sampled = std::min(sampled, squaredDistanceAt(p, x, k / 20000.0));
        EXPECT_LE(squaredDistanceAt(p, x, t), sampled + 1e-9) << i;
    }
}

}  // namespace
