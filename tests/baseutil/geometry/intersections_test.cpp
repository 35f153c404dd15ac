#include "common/math/geometry/intersections.h"

#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

namespace {

using Eigen::Vector2f;
using Eigen::Vector3f;

struct RaySphereCase {
    Vector3f origin;
    Vector3f direction;
    std::optional<Vector3f> hit;
};

void PrintTo(const RaySphereCase& c, std::ostream* os) {
    *os << "from (" << c.origin.transpose() << ") along (" << c.direction.transpose() << ")";
}

class RaySphereTest : public ::testing::TestWithParam<RaySphereCase> {};

TEST_P(RaySphereTest, AllVariantsAgree) {
    const auto& c = GetParam();
    const math::Ray ray{c.origin, c.direction};
    const auto single = math::raySphereIntersection(ray, Vector3f::Zero(), 1.0f);
    const auto precise = math::raySphereIntersectionPrecise(ray, Vector3f::Zero(), 1.0f);
    const auto asVectors = common::raySphereIntersection(c.origin, c.direction, Vector3f::Zero(), 1.0f);
    for (const auto& result : {single, precise, asVectors}) {
        ASSERT_EQ(result.has_value(), c.hit.has_value());
        if (c.hit) {
            EXPECT_TRUE(result->isApprox(*c.hit, 1e-6f)) << result->transpose();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaySphereTest,
    ::testing::Values(RaySphereCase{{0, 0, -5}, {0, 0, 1}, Vector3f(0, 0, -1)},
                      RaySphereCase{{0, 0, -5}, {0, 0, 3}, Vector3f(0, 0, -1)},  // non-unit direction
                      RaySphereCase{{0, 0, 0}, {0, 0, 1}, Vector3f(0, 0, 1)},    // from inside: far side
                      RaySphereCase{{0, 0, 2}, {0, 0, 1}, std::nullopt},         // pointing away
                      RaySphereCase{{0, 0, 1}, {0, 0, 1}, std::nullopt},         // on the surface, outwards
                      RaySphereCase{{0, 2, -5}, {0, 0, 1}, std::nullopt}));      // passes by

TEST(IntersectionsTest, RayAndPlane) {
    const math::Plane ground(Vector3f::UnitY(), 0.0f);  // y = 0
    // Parallel, even inside the plane: no hit.
    EXPECT_FALSE(math::rayPlaneIntersection({{0, 0, 0}, {1, 0, 0}}, ground));
    EXPECT_FALSE(common::intersectLinePlane({0, 1, 0}, {1, 0, 0}, ground));
    // Starting on the plane: hit at the origin.
    EXPECT_EQ(*math::rayPlaneIntersection({{2, 0, 3}, {0, 1, 1}}, ground), Vector3f(2, 0, 3));
    // Pointing away: the ray misses, the line finds the point behind.
    EXPECT_FALSE(common::rayPlaneIntersection({1, 2, 0}, {0, 1, 0}, ground));
    EXPECT_EQ(*common::intersectLinePlane({1, 2, 0}, {0, 1, 0}, ground), Vector3f(1, 0, 0));
    EXPECT_EQ(*common::intersectLinePlane({1, 2, 0}, {0, -2, 0}, ground), Vector3f(1, 0, 0));
    EXPECT_TRUE(common::checkIfPointIsInHalfSpace({0, 1, 0}, {0, 0, 0}, {5, 0.1f, 5}));
    EXPECT_FALSE(common::checkIfPointIsInHalfSpace({0, 1, 0}, {0, 0, 0}, {5, 0, 5}));
}

TEST(IntersectionsTest, PointOnLine) {
    EXPECT_TRUE(math::pointOnLine({1, 0, 0}, 2.0f, {1, 10, 0}).isApprox(Vector3f(1, 2, 0)));
    EXPECT_EQ(math::pointOnLine({1, 2, 3}, 2.0f, {1, 2, 3}), Vector3f(1, 2, 3));
}

TEST(IntersectionsTest, TwoPlanes) {
    const math::Plane x1(Vector3f::UnitX(), -1.0f);  // x = 1
    const math::Plane y2(Vector3f::UnitY(), -2.0f);  // y = 2
    EXPECT_TRUE(math::pointOnIntersectionPlanes(x1, y2)->isApprox(Vector3f(1, 2, 0)));
    const auto line = math::lineOnIntersectionPlanes(x1, y2);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->origin().isApprox(Vector3f(1, 2, 0)));
    EXPECT_TRUE(line->direction().isApprox(Vector3f(0, 0, 1)));
    const math::Plane x3(Vector3f::UnitX(), -3.0f);
    EXPECT_FALSE(math::pointOnIntersectionPlanes(x1, x3));
    EXPECT_FALSE(math::lineOnIntersectionPlanes(x1, x3));
}

TEST(IntersectionsTest, Spheres) {
    const auto circle = math::spheresIntersection({{0, 0, 0}, 1}, {{1, 0, 0}, 1});
    ASSERT_TRUE(circle);
    EXPECT_TRUE(circle->center.isApprox(Vector3f(0.5f, 0, 0)));
    EXPECT_NEAR(circle->radius, std::sqrt(0.75f), 1e-6f);
    EXPECT_EQ(circle->normal, Vector3f(1, 0, 0));

    EXPECT_FALSE(math::spheresIntersection({{0, 0, 0}, 1}, {{0, 0, 0}, 2}));
    EXPECT_FALSE(math::spheresIntersectionExtended({{0, 0, 0}, 1}, {{0, 0, 0}, 2}));

    EXPECT_FALSE(math::spheresIntersection({{0, 0, 0}, 1}, {{3, 0, 0}, 1}));
    struct ExtendedCase {
        math::Sphere s1, s2;
        Vector3f center;
    };
    for (const auto& c : {ExtendedCase{{{0, 0, 0}, 1}, {{3, 0, 0}, 1}, {1.5f, 0, 0}},
                          ExtendedCase{{{0, 0, 0}, 1}, {{3, 0, 0}, 2}, {1, 0, 0}},
                          // A large sphere holding a small one: halfway between the surfaces.
                          ExtendedCase{{{0, 0, 0}, 3}, {{0, 1, 0}, 1}, {0, 2.5f, 0}},
                          ExtendedCase{{{0, 1, 0}, 1}, {{0, 0, 0}, 3}, {0, 2.5f, 0}}}) {
        const auto point = math::spheresIntersectionExtended(c.s1, c.s2);
        ASSERT_TRUE(point);
        EXPECT_TRUE(point->center.isApprox(c.center)) << point->center.transpose();
        EXPECT_EQ(point->radius, 0.0f);
    }
    // A proper intersection is the same in both variants.
    EXPECT_EQ(math::spheresIntersectionExtended({{0, 0, 0}, 1}, {{1, 0, 0}, 1})->center, circle->center);
}

TEST(IntersectionsTest, CirclesAndSlices) {
    const math::Circle2d a{{0, 0}, 1}, b{{1, 0}, 1};
    const auto points = math::circlesIntersectionPoints(a, b);
    ASSERT_EQ(points.size(), 4u);
    const float h = std::sqrt(0.75f);
    EXPECT_TRUE(points[0].isApprox(Vector2f(0.5f, -h)));
    EXPECT_TRUE(points[1].isApprox(Vector2f(1, 0)));
    EXPECT_TRUE(points[2].isApprox(Vector2f(0.5f, h)));
    EXPECT_TRUE(points[3].isZero());

    const auto alongX = math::circlesIntersectionMinMax(a, b, 0);
    EXPECT_NEAR(alongX.first, 0.0f, 1e-6f);
    EXPECT_NEAR(alongX.second, 1.0f, 1e-6f);
    const auto alongY = math::circlesIntersectionMinMax(a, b, 1);
    EXPECT_NEAR(alongY.first, -h, 1e-6f);
    EXPECT_NEAR(alongY.second, h, 1e-6f);

    EXPECT_TRUE(math::within({1, 0}, a));
    EXPECT_TRUE(math::within({0, -1}, a));
    EXPECT_FALSE(math::within({1.0001f, 0}, a));
    EXPECT_EQ(math::rotateBy90Vector({1, 0}), Vector2f(0, -1));

    // Spheres one above the other: the common region spans from the upper's bottom to the lower's top.
    const auto vertical = math::spheresIntersectionVerticalMinMax({{0, 0, 0}, 1}, {{0, 1, 0}, 1});
    EXPECT_NEAR(vertical.first, 0.0f, 1e-6f);
    EXPECT_NEAR(vertical.second, 1.0f, 1e-6f);

    const auto [cut1, cut2] = math::spheresIntersectionHorisontalSlice({{1, 0, 2}, 2}, {{0, 5, 0}, 1}, 1.0f);
    EXPECT_EQ(cut1.center, Vector2f(1, 2));
    EXPECT_NEAR(cut1.radius, std::sqrt(3.0f), 1e-6f);
    EXPECT_TRUE(std::isnan(cut2.radius));
}

TEST(IntersectionsTest, ScalarFormulas) {
    EXPECT_EQ(math::calcTriangleWidth(5, 3), 4.0f);
    EXPECT_EQ(math::distanceFromCircle1ToCommonChord(1, 1, 1), 0.5f);
    EXPECT_EQ(math::distanceFromCircle1ToCommonChord(2, 1, 2), 1.75f);
}

}  // namespace
