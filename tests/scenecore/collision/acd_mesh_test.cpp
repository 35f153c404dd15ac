#include "domain/scene/collision/acd_mesh.h"

#include <Eigen/Geometry>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "test_meshes.h"

namespace {

using common::geometry::Mesh;
using domain::scene::collision::ACDParameters;
using domain::scene::collision::generateACDGeometries;
using domain::scene::collision::generateACDMeshes;

// A geometry mesh from an indexed test mesh; normal and uv indices are set to noise that the
// decomposition must ignore.
Mesh toMesh(const vk_test::IndexedMesh& source) {
    Mesh mesh;
    for (std::size_t i = 0; i < source.xyz.size(); i += 3) {
        mesh.positions.emplace_back(static_cast<float>(source.xyz[i]), static_cast<float>(source.xyz[i + 1]),
                                    static_cast<float>(source.xyz[i + 2]), 1.0f);
    }
    for (std::size_t c = 0; c < source.indices.size(); ++c) {
        mesh.vertices.push_back(
            {static_cast<std::int32_t>(source.indices[c]), 1000 + static_cast<std::int32_t>(c), -7});
    }
    mesh.vertices_in_polygon = 3;
    return mesh;
}

ACDParameters parameters(std::uint32_t maxHulls, std::uint32_t resolution) {
    ACDParameters p;
    p.max_convex_hulls = maxHulls;
    p.resolution = resolution;
    return p;
}

TEST(GenerateACDGeometries, CubeWithOneHullHasOutwardNormalsAndOneUv) {
    const auto meshes = generateACDGeometries(toMesh(vk_test::cube(2.0)), parameters(1, 10'000));
    ASSERT_EQ(meshes.size(), 1u);
    const Mesh& hull = meshes[0];
    EXPECT_EQ(hull.vertices_in_polygon, 3);
    EXPECT_FALSE(hull.flipped_yuvs);
    ASSERT_EQ(hull.uvs.size(), 1u);
    EXPECT_EQ(hull.uvs[0], Eigen::Vector2f::Zero());
    EXPECT_EQ(hull.positions.size(), 8u);
    ASSERT_EQ(hull.vertices.size(), 3 * hull.normals.size());
    const Eigen::Vector3f centre(1.0f, 1.0f, 1.0f);
    for (const auto& p : hull.positions) EXPECT_EQ(p.w(), 1.0f);
    for (std::size_t t = 0; t < hull.normals.size(); ++t) {
        const Eigen::Vector4f& n = hull.normals[t];
        EXPECT_EQ(n.w(), 0.0f);
        EXPECT_NEAR(n.head<3>().norm(), 1.0f, 1e-6f);
        Eigen::Vector3f faceCentre = Eigen::Vector3f::Zero();
        for (int c = 0; c < 3; ++c) {
            const auto& corner = hull.vertices[3 * t + c];
            EXPECT_EQ(corner.normal_index, static_cast<std::int32_t>(t));
            EXPECT_EQ(corner.uv_index, 0);
            faceCentre += hull.positions.at(corner.vertex_index).head<3>() / 3.0f;
        }
        // On a cube the outward normal is the axis of the face, pointing away from the centre.
        EXPECT_GT(n.head<3>().dot(faceCentre - centre), 0.0f);
        EXPECT_NEAR(n.head<3>().cwiseAbs().maxCoeff(), 1.0f, 1e-6f);
    }
}

TEST(GenerateACDGeometries, IncompleteTrailingTriangleIsIgnored) {
    Mesh mesh = toMesh(vk_test::cube(2.0));
    const auto whole = generateACDGeometries(mesh, parameters(1, 10'000));
    mesh.vertices.push_back({0, 0, 0});
    mesh.vertices.push_back({5, 0, 0});
    const auto trailing = generateACDGeometries(mesh, parameters(1, 10'000));
    ASSERT_EQ(whole.size(), trailing.size());
    EXPECT_EQ(whole[0], trailing[0]);
}

TEST(GenerateACDMeshes, TorusHullsAreNewAssetsWithinLimits) {
    const auto assets = generateACDMeshes(toMesh(vk_test::torus(1.0, 0.35, 32, 16)), parameters(8, 50'000));
    ASSERT_FALSE(assets.empty());
    EXPECT_LE(assets.size(), 8u);
    for (const auto& asset : assets) {
        EXPECT_TRUE(asset.id.isNull());
        const Mesh& m = asset.geometry;
        EXPECT_LE(m.positions.size(), 64u);
        ASSERT_EQ(m.vertices.size(), 3 * m.normals.size());
        // Convex with outward normals: every corner lies behind the plane of every face.
        for (std::size_t t = 0; t < m.normals.size(); ++t) {
            const Eigen::Vector3f n = m.normals[t].head<3>();
            const Eigen::Vector3f onFace = m.positions.at(m.vertices[3 * t].vertex_index).head<3>();
            for (const auto& p : m.positions) EXPECT_LE(n.dot(p.head<3>() - onFace), 1e-5f);
        }
    }
}

struct Refused {
    std::string name;
    Mesh mesh;
    ACDParameters parameters;
    std::string message;
};

void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

class RefusedInput : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedInput, ThrowsBeforeAnyWork) {
    EXPECT_THAT([&] { generateACDGeometries(GetParam().mesh, GetParam().parameters); },
                ::testing::ThrowsMessage<common::ZvkException>(::testing::HasSubstr(GetParam().message)));
}

Mesh quads() {
    Mesh mesh = toMesh(vk_test::cube(1.0));
    mesh.vertices_in_polygon = 4;
    mesh.vertices.resize(24);
    return mesh;
}

Mesh withCorner(int position) {
    Mesh mesh = toMesh(vk_test::cube(1.0));
    mesh.vertices[4].vertex_index = position;
    return mesh;
}

ACDParameters withFillMode(std::int32_t mode) {
    ACDParameters p;
    p.fill_mode = mode;
    return p;
}

ACDParameters withResolution(std::uint32_t resolution) {
    ACDParameters p;
    p.resolution = resolution;
    return p;
}

ACDParameters withDepth(std::uint32_t depth) {
    ACDParameters p;
    p.max_recursion_depth = depth;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedInput,
    ::testing::Values(Refused{"quads", quads(), {}, "Only triangles are supported"},
                      Refused{"empty", Mesh{}, {}, "no vertices"},
                      Refused{"no_faces",
                              [] {
                                  Mesh m = toMesh(vk_test::cube(1.0));
                                  m.vertices.clear();
                                  return m;
                              }(),
                              {},
                              "no triangles"},
                      Refused{"index_past_end", withCorner(8), {}, "refers to vertex 8 but the mesh has 8 vertices"},
                      Refused{"negative_index", withCorner(-1), {}, "negative position index -1"},
                      Refused{"fill_mode_3", toMesh(vk_test::cube(1.0)), withFillMode(3), "fill mode 3"},
                      Refused{"huge_resolution", toMesh(vk_test::cube(1.0)), withResolution(1'000'000'000),
                              "resolution 1000000000"},
                      Refused{"deep_recursion", toMesh(vk_test::cube(1.0)), withDepth(17), "recursion depth 17"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
