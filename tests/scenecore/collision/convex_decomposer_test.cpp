#include "domain/scene/collision/decomposition/convex_decomposer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <Eigen/Geometry>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/zvk_exception.h"
#include "domain/scene/collision/decomposition/triangle_soup.h"
#include "test_meshes.h"

namespace {

using namespace domain::scene::collision::decomposition;
using vk_test::IndexedMesh;

std::vector<ConvexHull> decompose(const IndexedMesh& mesh, const DecompositionSettings& settings) {
    return ConvexDecomposer(settings).run(TriangleSoup::fromArrays(mesh.xyz, mesh.indices));
}

// Every hull is closed, convex, wound outward and within the corner budget.
void expectSoundHulls(const std::vector<ConvexHull>& hulls, std::size_t maxHulls) {
    ASSERT_FALSE(hulls.empty());
    EXPECT_LE(hulls.size(), maxHulls);
    for (const auto& hull : hulls) {
        EXPECT_LE(hull.points.size(), DecompositionSettings::kMaxHullVertices);
        EXPECT_GT(hull.volume, 0.0);
        const double size = (hull.bounds_max - hull.bounds_min).norm();
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
        for (const auto& t : hull.triangles) {
            const Eigen::Vector3d& a = hull.points[t[0]];
            const Eigen::Vector3d n = (hull.points[t[1]] - a).cross(hull.points[t[2]] - a);
            const Eigen::Vector3d centroid = (a + hull.points[t[1]] + hull.points[t[2]]) / 3.0;
            EXPECT_GT(n.dot(centroid - hull.center), 0.0) << "a triangle faces inward";
            for (const auto& p : hull.points) {
                EXPECT_LE(n.normalized().dot(p - a), 1e-8 * size) << "a corner lies outside a face";
            }
            for (int e = 0; e < 3; ++e) ++edges[{t[e], t[(e + 1) % 3]}];
        }
        // Closed and consistently wound: every directed edge once, and its reverse once.
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u);
        }
    }
}

struct Cover {
    double covered = 0.0;
    double excess = 0.0;
    double volumeMismatch = 0.0;
    double interiorDepth = 0.0;
};

// Asks SciPy how much of the solid the hulls cover and how far they reach beyond it.
Cover measureCover(const std::string& name, const IndexedMesh& mesh, const std::vector<ConvexHull>& hulls) {
    const auto path =
        std::filesystem::temp_directory_path() / ("vk_hull_cover_" + std::to_string(::getpid()) + "_" + name + ".json");
    {
        std::ofstream out(path);
        out.precision(17);
        out << R"({"shape": )" << mesh.shape << R"(, "hulls": [)";
        for (std::size_t h = 0; h < hulls.size(); ++h) {
            out << (h ? ", " : "") << R"({"volume": )" << hulls[h].volume << R"(, "points": [)";
            for (std::size_t i = 0; i < hulls[h].points.size(); ++i) {
                const auto& p = hulls[h].points[i];
                out << (i ? ", [" : "[") << p.x() << ", " << p.y() << ", " << p.z() << "]";
            }
            out << "]}";
        }
        out << "]}";
    }
    const std::string command =
        std::string(VK_PYTHON) + " " + VK_SOURCE_DIR + "/tests/scenecore/collision/hull_cover.py " + path.string();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot start " + command);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    std::filesystem::remove(path);
    if (status != 0) throw std::runtime_error("hull_cover.py failed: " + output);
    std::map<std::string, double> values;
    std::istringstream lines(output);
    std::string key;
    double value = 0.0;
    while (lines >> key >> value) values[key] = value;
    return {values.at("covered"), values.at("excess"), values.at("volume_mismatch"), values.at("interior_depth")};
}

struct ShapeCase {
    std::string name;
    IndexedMesh mesh;
    DecompositionSettings settings;
    double minCovered;  // fraction of the solid's volume inside the hulls, at least
    double maxExcess;   // volume of the hulls outside the solid over the solid's volume, at most
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

DecompositionSettings settingsWith(std::uint32_t maxHulls, std::uint32_t resolution, FillMode fill) {
    DecompositionSettings s;
    s.max_convex_hulls = maxHulls;
    s.resolution = resolution;
    s.fill_mode = fill;
    return s;
}

class ShapeDecomposition : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeDecomposition, HullsAreConvexAndCoverTheSolid) {
    const ShapeCase& c = GetParam();
    const auto hulls = decompose(c.mesh, c.settings);
    expectSoundHulls(hulls, c.settings.max_convex_hulls);
    const Cover cover = measureCover(c.name, c.mesh, hulls);
    EXPECT_GE(cover.covered, c.minCovered);
    EXPECT_LE(cover.excess, c.maxExcess);
    EXPECT_LT(cover.volumeMismatch, 1e-9);
    EXPECT_LT(cover.interiorDepth, 1e-9);
    RecordProperty("hulls", static_cast<int>(hulls.size()));
    std::printf("%s: %zu hulls, covered %.4f, excess %.4f\n", c.name.c_str(), hulls.size(), cover.covered,
                cover.excess);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeDecomposition,
    ::testing::Values(
        ShapeCase{"torus", vk_test::torus(1.0, 0.35, 48, 24), settingsWith(64, 400'000, FillMode::FloodFill), 0.95,
                  0.10},
        ShapeCase{"torus_ray_cast", vk_test::torus(1.0, 0.35, 48, 24), settingsWith(64, 400'000, FillMode::RayCast),
                  0.95, 0.10},
        ShapeCase{"torus_few_hulls", vk_test::torus(1.0, 0.35, 48, 24), settingsWith(6, 100'000, FillMode::FloodFill),
                  0.95, 0.30},
        ShapeCase{"l_block", vk_test::lBlock(), settingsWith(64, 100'000, FillMode::FloodFill), 0.98, 0.05},
        ShapeCase{"chair", vk_test::chair(), settingsWith(64, 400'000, FillMode::FloodFill), 0.97, 0.10},
        ShapeCase{"chair_ray_cast", vk_test::chair(), settingsWith(16, 400'000, FillMode::RayCast), 0.97, 0.10},
        ShapeCase{"sphere", vk_test::sphere(1.0, 64, 32), settingsWith(64, 400'000, FillMode::FloodFill), 0.97, 0.05}),
    [](const auto& info) { return info.param.name; });

TEST(ConvexDecomposer, CubeWithOneHullIsTheCube) {
    const auto hulls = decompose(vk_test::cube(2.0), settingsWith(1, 10'000, FillMode::FloodFill));
    ASSERT_EQ(hulls.size(), 1u);
    expectSoundHulls(hulls, 1);
    EXPECT_EQ(hulls[0].points.size(), 8u);
    EXPECT_NEAR(hulls[0].volume, 8.0, 1e-9);
}

TEST(ConvexDecomposer, ScaleOfTheMeshDoesNotMatter) {
    for (double size : {1e-100, 1e-6, 1e6, 1e100}) {
        const auto hulls = decompose(vk_test::cube(size), settingsWith(4, 10'000, FillMode::FloodFill));
        ASSERT_EQ(hulls.size(), 1u) << size;
        EXPECT_EQ(hulls[0].points.size(), 8u) << size;
        EXPECT_NEAR(hulls[0].volume / (size * size * size), 1.0, 1e-9) << size;
    }
}

TEST(ConvexDecomposer, SurfaceOnlyGivesSoundHulls) {
    const auto hulls = decompose(vk_test::sphere(1.0, 32, 16), settingsWith(8, 20'000, FillMode::SurfaceOnly));
    expectSoundHulls(hulls, 8);
}

TEST(ConvexDecomposer, ResultDoesNotDependOnThreadCount) {
    const IndexedMesh mesh = vk_test::torus(1.0, 0.35, 32, 16);
    DecompositionSettings settings = settingsWith(10, 50'000, FillMode::FloodFill);
    settings.max_threads = 1;
    const auto serial = decompose(mesh, settings);
    settings.max_threads = 4;
    const auto parallel = decompose(mesh, settings);
    ASSERT_EQ(serial.size(), parallel.size());
    for (std::size_t i = 0; i < serial.size(); ++i) {
        EXPECT_EQ(serial[i].points, parallel[i].points);
        EXPECT_EQ(serial[i].triangles, parallel[i].triangles);
    }
}

struct RefusedSettings {
    std::string name;
    DecompositionSettings settings;
    std::string message;
};

class RefusedSettingsTest : public ::testing::TestWithParam<RefusedSettings> {};

TEST_P(RefusedSettingsTest, RefusedBeforeWork) {
    EXPECT_THAT([&] { ConvexDecomposer{GetParam().settings}; },
                ::testing::ThrowsMessage<common::ZvkException>(::testing::HasSubstr(GetParam().message)));
}

DecompositionSettings with(void (*change)(DecompositionSettings&)) {
    DecompositionSettings s;
    change(s);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RefusedSettingsTest,
    ::testing::Values(
        RefusedSettings{"no_hulls", with([](auto& s) { s.max_convex_hulls = 0; }), "at least 1"},
        RefusedSettings{"huge_resolution", with([](auto& s) { s.resolution = 4'000'000'000u; }),
                        "resolution 4000000000"},
        RefusedSettings{"tiny_resolution", with([](auto& s) { s.resolution = 10; }), "resolution 10"},
        RefusedSettings{"negative_error", with([](auto& s) { s.minimum_volume_percent_error_allowed = -1; }),
                        "volume error -1"},
        RefusedSettings{"nan_error", with([](auto& s) { s.minimum_volume_percent_error_allowed = NAN; }),
                        "volume error nan"},
        RefusedSettings{"deep", with([](auto& s) { s.max_recursion_depth = 1000; }), "recursion depth 1000"},
        RefusedSettings{"fill_mode_3", with([](auto& s) { s.fill_mode = static_cast<FillMode>(3); }), "fill mode 3"},
        RefusedSettings{"fill_mode_negative", with([](auto& s) { s.fill_mode = static_cast<FillMode>(-1); }),
                        "fill mode -1"}),
    [](const auto& info) { return info.param.name; });

struct RefusedMesh {
    std::string name;
    std::vector<double> xyz;
    std::vector<std::uint32_t> indices;
    std::string message;
};

class RefusedMeshTest : public ::testing::TestWithParam<RefusedMesh> {};

TEST_P(RefusedMeshTest, RefusedBeforeWork) {
    const auto& c = GetParam();
    EXPECT_THAT([&] { TriangleSoup::fromArrays(c.xyz, c.indices); },
                ::testing::ThrowsMessage<common::ZvkException>(::testing::HasSubstr(c.message)));
}

const std::vector<double> kTetrahedron{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};

INSTANTIATE_TEST_SUITE_P(
    Meshes, RefusedMeshTest,
    ::testing::Values(
        RefusedMesh{"no_vertices", {}, {0, 1, 2}, "no vertices"},
        RefusedMesh{"no_triangles", kTetrahedron, {}, "no triangles"},
        RefusedMesh{"index_out_of_range", kTetrahedron, {0, 1, 2, 0, 2, 4}, "triangle 1 refers to vertex 4"},
        RefusedMesh{"not_finite", {0, 0, 0, 1, 0, 0, 0, NAN, 0}, {0, 1, 2}, "vertex 2"},
        RefusedMesh{"no_area", kTetrahedron, {0, 0, 1, 2, 2, 2}, "none of its triangles has an area"},
        RefusedMesh{"too_large", {-1e308, 0, 0, 1e308, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2, 0, 1, 3}, "too large"},
        RefusedMesh{
            "flat", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 1, 2, 1, 3, 2}, "all of its triangles lie in one plane"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
