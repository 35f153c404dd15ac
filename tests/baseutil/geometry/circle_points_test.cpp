#include "common/math/geometry/circle_points.h"

#include <gtest/gtest.h>

namespace {

using common::geometry::utils::circlePoints2d;
using common::geometry::utils::circlePoints3d;
using Eigen::Vector2f;
using Eigen::Vector3f;

constexpr float kPi = 3.1415927f;

TEST(CirclePointsTest, FullTurnIn2d) {
    const auto open = circlePoints2d(4, 1, 2 * kPi, false);
    const std::vector<Vector2f> expected = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    ASSERT_EQ(open.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE((open[i] - expected[i]).norm() < 1e-6f) << i;
    const auto closed = circlePoints2d(4, 1, 2 * kPi, true);
    ASSERT_EQ(closed.size(), 5u);
    EXPECT_TRUE((closed[4] - Vector2f(1, 0)).norm() < 1e-6f);
    // Negative angles run clockwise.
    EXPECT_TRUE((circlePoints2d(4, 2, -2 * kPi, false)[1] - Vector2f(0, -2)).norm() < 1e-6f);
}

TEST(CirclePointsTest, EmptyCounts) {
    EXPECT_TRUE(circlePoints2d(0, 1, kPi, false).empty());
    EXPECT_EQ(circlePoints2d(0, 3, kPi, true), std::vector<Vector2f>{Vector2f(3, 0)});
    EXPECT_TRUE(circlePoints3d(0, 1, kPi, 2).empty());
    EXPECT_TRUE(circlePoints3d(0, Vector3f::UnitX(), Vector3f::Zero(), 1, kPi).empty());
}

TEST(CirclePointsTest, ArcsInSpace) {
    const auto flat = circlePoints3d(2, 1, kPi, 7);
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_TRUE((flat[1] - Vector3f(0, 1, 7)).norm() < 1e-6f);

    const auto arc = circlePoints3d(2, Vector3f::UnitZ(), {5, 0, 0}, 1, kPi);
    ASSERT_EQ(arc.size(), 2u);
    EXPECT_TRUE((arc[0] - Vector3f(6, 0, 0)).norm() < 1e-6f);
    EXPECT_TRUE((arc[1] - Vector3f(5, 1, 0)).norm() < 1e-6f);

    // Around another axis the points stay at the radius, in the plane perpendicular to it.
    const Vector3f normal = Vector3f(1, 2, 2).normalized();
    const Vector3f center(1, -1, 3);
    for (const auto& p : circlePoints3d(12, normal, center, 2.5f, 2 * kPi)) {
        EXPECT_NEAR((p - center).norm(), 2.5f, 1e-5f);
        EXPECT_NEAR((p - center).dot(normal), 0.0f, 1e-5f);
    }
}

}  // namespace
