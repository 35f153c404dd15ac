#include "domain/scene/collision/layer/convex_hull.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include <Eigen/Geometry>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/zvk_exception.h"

namespace layer = domain::scene::collision::layer;
using Eigen::Vector3f;

namespace {

std::vector<Vector3f> cubeCorners(float half) {
    std::vector<Vector3f> points;
    for (int c = 0; c < 8; ++c) points.emplace_back(c & 1 ? half : -half, c & 2 ? half : -half, c & 4 ? half : -half);
    return points;
}

// Volume and vertex count of SciPy's hull of the same points.
std::pair<double, int> scipyHull(const std::vector<Vector3f>& points) {
    // One file per call: ctest runs the tests of this file side by side.
    static int calls = 0;
    const std::string path = ::testing::TempDir() + "hull_points_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(getpid()) + "_" + std::to_string(calls++) + ".txt";
    {
        std::ofstream out(path);
        out.precision(9);
        for (const auto& p : points) out << p.x() << ' ' << p.y() << ' ' << p.z() << '\n';
    }
    const std::string command = std::string(VK_PYTHON) +
                                " -c \"import numpy, scipy.spatial as s; h = s.ConvexHull(numpy.loadtxt('" + path +
                                "')); print(repr(h.volume), len(h.vertices))\"";
    FILE* pipe = popen(command.c_str(), "r");
    double volume = 0.0;
    int count = 0;
    EXPECT_EQ(std::fscanf(pipe, "%lf %d", &volume, &count), 2);
    pclose(pipe);
    std::remove(path.c_str());
    return {volume, count};
}

}  // namespace

TEST(ConvexHull, CubeHasSixSquareFacesAndDropsInnerAndNearPoints) {
    std::vector<Vector3f> points = cubeCorners(0.5f);
    points.emplace_back(0.0f, 0.0f, 0.0f);
    points.emplace_back(0.5004f, 0.1f, 0.2f);  // within the tolerance outside the +x face
    points.emplace_back(0.0f, 0.5f, 0.0f);     // on the +y face
    const layer::ConvexHull hull = layer::buildConvexHull(points);
    EXPECT_EQ(hull.points.size(), 8u);
    ASSERT_EQ(hull.faces.size(), 6u);
    for (const auto& face : hull.faces) EXPECT_EQ(face.count, 4);
    EXPECT_EQ(hull.face_indices.size(), 24u);
    EXPECT_NEAR(hull.volume, 1.0f, 1e-5f);
    EXPECT_NEAR(hull.center_of_mass.norm(), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(hull.convex_radius, 0.05f);
    for (const auto& plane : hull.planes) {
        EXPECT_NEAR(plane.head<3>().norm(), 1.0f, 1e-5f);
        EXPECT_NEAR(plane.w(), -0.5f, 1e-5f);
    }
    // Faces wind counter-clockwise seen from outside.
    for (std::size_t f = 0; f < hull.faces.size(); ++f) {
        const auto& face = hull.faces[f];
        const Vector3f a = hull.points[hull.face_indices[face.first]];
        const Vector3f b = hull.points[hull.face_indices[face.first + 1]];
        const Vector3f c = hull.points[hull.face_indices[face.first + 2]];
        EXPECT_GT((b - a).cross(c - a).dot(hull.planes[f].head<3>()), 0.0f);
    }
}

TEST(ConvexHull, PointFartherThanToleranceStays) {
    std::vector<Vector3f> points = cubeCorners(0.5f);
    points.emplace_back(0.502f, 0.0f, 0.0f);
    EXPECT_EQ(layer::buildConvexHull(points).points.size(), 9u);
    EXPECT_EQ(layer::buildConvexHull(points, {0.005f, 0.05f, 0.05f}).points.size(), 8u);
}

TEST(ConvexHull, MatchesScipyOnRandomClouds) {
    std::mt19937 random(7);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    for (int cloud = 0; cloud < 4; ++cloud) {
        std::vector<Vector3f> points;
        for (int i = 0; i < 60 + 40 * cloud; ++i)
            points.emplace_back(normal(random), 0.5f * normal(random), 2.0f * normal(random));
        const auto [volume, count] = scipyHull(points);
        const layer::ConvexHull hull = layer::buildConvexHull(points, {0.0f, 0.05f, 0.05f});
        EXPECT_NEAR(hull.volume, volume, 1e-4 * volume);
        EXPECT_EQ(static_cast<int>(hull.points.size()), count);
        std::size_t corners = 0;
        for (const auto& face : hull.faces) corners += face.count;
        // Euler: triangulated faces give 2V - 4 triangles.
        EXPECT_EQ(corners - 2 * hull.faces.size(), static_cast<std::size_t>(2 * count - 4));
    }
}

TEST(ConvexHull, ToleranceKeepsVolumeCloseWithFewerPoints) {
    std::mt19937 random(11);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<Vector3f> points;
    for (int i = 0; i < 3000; ++i)
        points.push_back(Vector3f(normal(random), normal(random), normal(random)).normalized());
    const auto [volume, count] = scipyHull(points);
    const layer::ConvexHull hull = layer::buildConvexHull(points, {0.02f, 0.05f, 0.05f});
    EXPECT_LE(hull.points.size(), layer::ConvexHull::max_vertices);
    EXPECT_LT(static_cast<int>(hull.points.size()), count);
    EXPECT_NEAR(hull.volume, volume, 0.1 * volume);
}

TEST(ConvexHull, NeverMoreThanTheVertexLimit) {
    std::mt19937 random(3);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<Vector3f> points;
    for (int i = 0; i < 2000; ++i)
        points.push_back(Vector3f(normal(random), normal(random), normal(random)).normalized());
    const layer::ConvexHull hull = layer::buildConvexHull(points, {0.0f, 0.05f, 0.05f});
    EXPECT_LE(hull.points.size(), 256u);
    EXPECT_GT(hull.volume, 0.95f * 4.18879f);
}

TEST(ConvexHull, RadiusShrinksForThinHulls) {
    std::vector<Vector3f> points;
    for (const auto& corner : cubeCorners(0.5f)) points.emplace_back(corner.x(), 0.04f * corner.y(), corner.z());
    const layer::ConvexHull hull = layer::buildConvexHull(points);
    EXPECT_GT(hull.convex_radius, 0.0f);
    EXPECT_LT(hull.convex_radius, 0.02f + 1e-6f);
    const layer::ConvexHull sharp = layer::buildConvexHull(cubeCorners(0.5f), {0.001f, 0.0f, 0.05f});
    EXPECT_EQ(sharp.convex_radius, 0.0f);
    EXPECT_EQ(sharp.core_points, sharp.points);
}

TEST(ConvexHull, BadPointsFail) {
    const std::vector<std::vector<Vector3f>> cases = {
        {},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}},
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, std::nanf("")}},
    };
    for (const auto& points : cases) EXPECT_THROW(layer::buildConvexHull(points), common::ZvkException);
    EXPECT_THROW(layer::buildConvexHull(cubeCorners(1.0f), {-1.0f, 0.05f, 0.05f}), common::ZvkException);
}

TEST(ConvexHull, TurnedCubeKeepsSquareFaces) {
    std::mt19937 random(17);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    for (int i = 0; i < 20; ++i) {
        const Eigen::Quaternionf turn =
            Eigen::Quaternionf(normal(random), normal(random), normal(random), normal(random)).normalized();
        std::vector<Vector3f> points;
        for (const auto& corner : cubeCorners(0.5f)) points.push_back(turn * corner + Vector3f(3, -2, 1));
        const layer::ConvexHull hull = layer::buildConvexHull(points);
        EXPECT_EQ(hull.points.size(), 8u);
        EXPECT_EQ(hull.faces.size(), 6u) << i;
    }
}
