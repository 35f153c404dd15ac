#include "common/geometry_attributes.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>
#include <tbb/global_control.h>

namespace common::geometry {
namespace {

Eigen::Vector4f P(float x, float y = 0, float z = 0) {
    return {x, y, z, 1};
}
Eigen::Vector4f N(float x, float y = 0, float z = 0) {
    return {x, y, z, 0};
}
Eigen::Vector2f T(float u, float v = 0) {
    return {u, v};
}
using Weights = std::vector<VertexWeight>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Corners that name the same index into all three arrays.
std::vector<Vertex> corners(std::initializer_list<std::int32_t> indices) {
    std::vector<Vertex> result;
    for (std::int32_t i : indices) {
        result.push_back({i, i, i});
    }
    return result;
}

// A mesh whose normals and uvs are all alike, so only the positions tell elements apart.
Mesh positionsOnly(Vector4fList positions, std::vector<std::int32_t> indices) {
    Mesh mesh;
    mesh.positions = std::move(positions);
    for (std::int32_t i : indices) {
        mesh.vertices.push_back({i, 0, 0});
    }
    mesh.normals = {N(0, 1, 0)};
    mesh.uvs = {T(0.5f, 0.5f)};
    mesh.vertices_in_polygon = 3;
    return mesh;
}

std::vector<std::int32_t> positionIndices(const Mesh& mesh) {
    std::vector<std::int32_t> result;
    for (const Vertex& v : mesh.vertices) {
        result.push_back(v.vertex_index);
    }
    return result;
}

TEST(OptimizeGeometry, RenumbersInFirstReferenceOrder) {
    const auto a = P(1), b = P(2), c = P(3);
    Mesh mesh;
    mesh.positions = {a, b, c};
    mesh.normals = {N(1), N(2), N(3)};
    mesh.uvs = {T(1), T(2), T(3)};
    mesh.vertices = {{2, 1, 0}, {0, 2, 1}, {1, 0, 2}};
    mesh.vertices_in_polygon = 3;
    mesh.flipped_yuvs = true;
    MeshSkin skin{{Weights{{0, 1}}, Weights{{1, 1}}, Weights{{2, 1}}}, {}};
    optimizeGeometry(mesh, &skin, {});

    EXPECT_EQ(mesh.positions, (Vector4fList{c, a, b}));
    EXPECT_EQ(mesh.normals, (Vector4fList{N(2), N(3), N(1)}));
    EXPECT_EQ(mesh.uvs, (Vector2fList{T(1), T(2), T(3)}));
    EXPECT_EQ(mesh.vertices, (std::vector<Vertex>{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}));
    EXPECT_EQ(skin.vertices_weights, (std::vector<Weights>{Weights{{2, 1}}, Weights{{0, 1}}, Weights{{1, 1}}}));
    EXPECT_EQ(mesh.vertices_in_polygon, 3);
    EXPECT_TRUE(mesh.flipped_yuvs);
}

TEST(OptimizeGeometry, MergesEqualElementsAndCutsWhenOrderHolds) {
    Mesh mesh;
    mesh.positions = {P(1), P(2), P(1)};
    mesh.normals = {N(0, 1), N(0, 1), N(1)};
    mesh.uvs = {T(0), T(1), T(0)};
    mesh.vertices = corners({0, 1, 2});
    optimizeGeometry(mesh, nullptr, {});

    EXPECT_EQ(mesh.positions, (Vector4fList{P(1), P(2)}));
    EXPECT_EQ(mesh.normals, (Vector4fList{N(0, 1), N(1)}));
    EXPECT_EQ(mesh.uvs, (Vector2fList{T(0), T(1)}));
    EXPECT_EQ(mesh.vertices, (std::vector<Vertex>{{0, 0, 0}, {1, 0, 1}, {0, 1, 0}}));
}

TEST(OptimizeGeometry, DropsUnreferencedElementsWithTheirWeightsAndTargetRows) {
    // Positions 1 and 3 are never referenced; position 4 equals position 0.
    Mesh mesh = positionsOnly({P(0), P(1), P(2), P(3), P(0)}, {4, 2, 0, 2});
    mesh.normals = {N(0, 1), N(0, 0, 1)};
    mesh.vertices[1].normal_index = 1;
    MeshSkin skin{{Weights{{0, 1}}, Weights{{1, 1}}, Weights{{2, 1}}, Weights{{3, 1}}, Weights{{0, 1}}},
                  {Eigen::Matrix4f::Identity()}};
    MeshShape shape{{P(0, 1), P(1, 1), P(2, 1), P(3, 1), P(0, 1)}, {N(1), N(2)}, "smile", 1.0f};
    MeshBlendshape blendshape{{shape}};
    optimizeGeometry(mesh, &skin, {&blendshape});

    EXPECT_EQ(mesh.positions, (Vector4fList{P(0), P(2)}));
    EXPECT_EQ(positionIndices(mesh), (std::vector<std::int32_t>{0, 1, 0, 1}));
    EXPECT_EQ(mesh.normals, (Vector4fList{N(0, 1), N(0, 0, 1)}));
    EXPECT_EQ(skin.vertices_weights, (std::vector<Weights>{Weights{{0, 1}}, Weights{{2, 1}}}));
    EXPECT_EQ(skin.inverse_bind_matrices.size(), 1u);
    const MeshShape& result = blendshape[0][0];
    EXPECT_EQ(result.vertices, (Vector4fList{P(0, 1), P(2, 1)}));
    EXPECT_EQ(result.normals, (Vector4fList{N(1), N(2)}));
    EXPECT_EQ(result.name, "smile");
    EXPECT_EQ(result.factor, 1.0f);
}

// Four equal positions referenced in order, each with the given weight list: the expected corner
// indices and weight lists after the merge.
struct SkinCase {
    const char* name;
    std::vector<Weights> weights;
    std::vector<std::int32_t> expectedCorners;
    std::vector<Weights> expectedWeights;
};

class OptimizeGeometrySkin : public testing::TestWithParam<SkinCase> {};

// Bit-exact comparison, so that NaN weights compare equal to themselves.
bool sameBits(const std::vector<Weights>& a, const std::vector<Weights>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Weights& x, const Weights& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](VertexWeight p, VertexWeight q) {
            return p.index == q.index &&
                   std::bit_cast<std::uint32_t>(p.weight) == std::bit_cast<std::uint32_t>(q.weight);
        });
    });
}

TEST_P(OptimizeGeometrySkin, MergesOnlyPositionsWithTheSameInfluences) {
    const SkinCase& c = GetParam();
    Mesh mesh = positionsOnly({P(7), P(7), P(7), P(7)}, {0, 1, 2, 3});
    MeshSkin skin{c.weights, {}};
    optimizeGeometry(mesh, &skin, {});
    EXPECT_EQ(positionIndices(mesh), c.expectedCorners);
    EXPECT_TRUE(sameBits(skin.vertices_weights, c.expectedWeights));
    EXPECT_EQ(mesh.positions.size(), c.expectedWeights.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptimizeGeometrySkin,
    testing::Values(
        SkinCase{"SameInfluences",
                 {Weights{{1, 0.5f}, {2, 0.5f}}, Weights{{1, 0.5f}, {2, 0.5f}}, Weights{{1, 0.5f}, {2, 0.5f}},
                  Weights{{1, 0.5f}, {2, 0.5f}}},
                 {0, 0, 0, 0},
                 {Weights{{1, 0.5f}, {2, 0.5f}}}},
        SkinCase{"DifferentJoints",
                 {Weights{{1, 1}}, Weights{{2, 1}}, Weights{{1, 1}}, Weights{{1, 0.5f}, {2, 0.5f}}},
                 {0, 1, 0, 2},
                 {Weights{{1, 1}}, Weights{{2, 1}}, Weights{{1, 0.5f}, {2, 0.5f}}}},
        // Same joints, other weights: merging would skin one of them with the other's weights.
        SkinCase{"SameJointsDifferentWeights",
                 {Weights{{1, 0.25f}, {2, 0.75f}}, Weights{{1, 0.75f}, {2, 0.25f}}, Weights{{1, 0.25f}, {2, 0.75f}},
                  Weights{{1, 0.5f}, {2, 0.5f}}},
                 {0, 1, 0, 2},
                 {Weights{{1, 0.25f}, {2, 0.75f}}, Weights{{1, 0.75f}, {2, 0.25f}}, Weights{{1, 0.5f}, {2, 0.5f}}}},
        // The order of the influences does not matter; the first-referenced list is kept as it is.
        SkinCase{"SameInfluencesInAnotherOrder",
                 {Weights{{2, 0.75f}, {1, 0.25f}}, Weights{{1, 0.25f}, {2, 0.75f}}, Weights{{1, 0.25f}}, Weights{}},
                 {0, 0, 1, 2},
                 {Weights{{2, 0.75f}, {1, 0.25f}}, Weights{{1, 0.25f}}, Weights{}}},
        SkinCase{"SignedZeroWeightsAreEqual",
                 {Weights{{1, 0.0f}}, Weights{{1, -0.0f}}, Weights{{1, kNaN}}, Weights{{1, kNaN}}},
                 {0, 0, 1, 2},
                 {Weights{{1, 0.0f}}, Weights{{1, kNaN}}, Weights{{1, kNaN}}}}),
    [](const testing::TestParamInfo<SkinCase>& info) { return std::string(info.param.name); });

TEST(OptimizeGeometry, TargetsKeepDifferingElementsApart) {
    // Positions 0, 1 and 2 are equal in the base; target 1 moves position 1 only, so 0 and 2 merge.
    // Normals 0 and 1 are equal in the base; the second channel's target turns normal 1 only.
    Mesh mesh;
    mesh.positions = {P(0), P(0), P(0)};
    mesh.normals = {N(1), N(1)};
    mesh.uvs = {T(0)};
    mesh.vertices = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    MeshShape first{{P(0), P(0), P(0)}, {N(1), N(1)}, "unchanged", 1.0f};
    MeshShape second{{P(0), P(5), P(0)}, {N(1), N(1)}, "moves 1", 1.0f};
    MeshShape third{{P(0), P(0), P(0)}, {N(1), N(0, 1)}, "turns normal 1", 0.5f};
    MeshBlendshape a{{first, second}};
    MeshBlendshape b{{}, {third}};
    optimizeGeometry(mesh, nullptr, {&a, &b});

    EXPECT_EQ(mesh.positions, (Vector4fList{P(0), P(0)}));
    EXPECT_EQ(mesh.normals, (Vector4fList{N(1), N(1)}));
    EXPECT_EQ(mesh.vertices, (std::vector<Vertex>{{0, 0, 0}, {1, 1, 0}, {0, 0, 0}}));
    EXPECT_EQ(a[0][0].vertices, (Vector4fList{P(0), P(0)}));
    EXPECT_EQ(a[0][1].vertices, (Vector4fList{P(0), P(5)}));
    EXPECT_EQ(b[1][0].normals, (Vector4fList{N(1), N(0, 1)}));
    EXPECT_EQ(b[1][0].name, "turns normal 1");
}

TEST(OptimizeGeometry, NaNElementsNeverMergeButAreDroppedWhenUnused) {
    Mesh mesh = positionsOnly({P(kNaN), P(1), P(kNaN), P(kNaN), P(-0.0f), P(0.0f)}, {0, 2, 0, 1, 5, 4});
    optimizeGeometry(mesh, nullptr, {});
    ASSERT_EQ(mesh.positions.size(), 4u);
    EXPECT_TRUE(std::isnan(mesh.positions[0].x()));
    EXPECT_TRUE(std::isnan(mesh.positions[1].x()));
    EXPECT_EQ(mesh.positions[2], P(1));
    // +0 and -0 compare equal and merge; the first-referenced one (+0) is kept.
    EXPECT_FALSE(std::signbit(mesh.positions[3].x()));
    EXPECT_EQ(positionIndices(mesh), (std::vector<std::int32_t>{0, 1, 0, 2, 3, 3}));
}

TEST(OptimizeGeometry, NaNInATargetKeepsTheElementApart) {
    Mesh mesh = positionsOnly({P(1), P(1), P(1)}, {0, 1, 2});
    MeshBlendshape blendshape{{MeshShape{{P(1), P(kNaN), P(kNaN)}, {N(0, 1)}, "", 0}}};
    optimizeGeometry(mesh, nullptr, {&blendshape});
    EXPECT_EQ(positionIndices(mesh), (std::vector<std::int32_t>{0, 1, 2}));
}

// Inputs that cannot be compacted consistently: the call must leave everything as it was.
struct InconsistentCase {
    const char* name;
    std::function<void(Mesh&, MeshSkin&, MeshShape&)> spoil;
};

class OptimizeGeometryUnchanged : public testing::TestWithParam<InconsistentCase> {};

TEST_P(OptimizeGeometryUnchanged, LeavesEverythingAsItWas) {
    Mesh mesh;
    mesh.positions = {P(1), P(1), P(2)};
    mesh.normals = {N(1), N(1)};
    mesh.uvs = {T(1), T(1)};
    mesh.vertices = {{2, 1, 1}, {1, 0, 0}, {0, 1, 1}};
    MeshSkin skin{{Weights{{0, 1}}, Weights{{0, 1}}, Weights{{0, 1}}}, {}};
    MeshBlendshape blendshape{{MeshShape{{P(1), P(1), P(3)}, {N(1), N(1)}, "t", 1}}};
    GetParam().spoil(mesh, skin, blendshape[0][0]);
    const Mesh meshBefore = mesh;
    const MeshSkin skinBefore = skin;
    const MeshBlendshape blendshapeBefore = blendshape;
    optimizeGeometry(mesh, &skin, {&blendshape});
    EXPECT_EQ(mesh, meshBefore);
    EXPECT_EQ(skin, skinBefore);
    EXPECT_EQ(blendshape, blendshapeBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptimizeGeometryUnchanged,
    testing::Values(
        InconsistentCase{"NoPositions", [](Mesh& m, MeshSkin&, MeshShape&) { m.positions.clear(); }},
        InconsistentCase{"NoNormals", [](Mesh& m, MeshSkin&, MeshShape&) { m.normals.clear(); }},
        InconsistentCase{"NoUvs", [](Mesh& m, MeshSkin&, MeshShape&) { m.uvs.clear(); }},
        InconsistentCase{"NoCorners", [](Mesh& m, MeshSkin&, MeshShape&) { m.vertices.clear(); }},
        InconsistentCase{"NegativeUvIndex", [](Mesh& m, MeshSkin&, MeshShape&) { m.vertices[1].uv_index = -1; }},
        InconsistentCase{"NegativePositionIndex",
                         [](Mesh& m, MeshSkin&, MeshShape&) { m.vertices[0].vertex_index = -5; }},
        InconsistentCase{"PositionIndexPastTheEnd",
                         [](Mesh& m, MeshSkin&, MeshShape&) { m.vertices[0].vertex_index = 3; }},
        InconsistentCase{"NormalIndexPastTheEnd",
                         [](Mesh& m, MeshSkin&, MeshShape&) { m.vertices[2].normal_index = 2; }},
        InconsistentCase{"ShortSkin", [](Mesh&, MeshSkin& s, MeshShape&) { s.vertices_weights.pop_back(); }},
        InconsistentCase{"TargetWithoutNormals", [](Mesh&, MeshSkin&, MeshShape& t) { t.normals.clear(); }},
        InconsistentCase{"ShortTargetPositions", [](Mesh&, MeshSkin&, MeshShape& t) { t.vertices.pop_back(); }}),
    [](const testing::TestParamInfo<InconsistentCase>& info) { return std::string(info.param.name); });

TEST(OptimizeGeometry, ElementsPastTheLargestIndexAreNeverLookedAt) {
    // Only position 0 and normal 0 are referenced: the skin and target may stop there.
    Mesh mesh = positionsOnly({P(1), P(kNaN), P(1)}, {0, 0, 0});
    MeshSkin skin{{Weights{{3, 1}}}, {}};
    MeshBlendshape blendshape{{MeshShape{{P(2)}, {N(1)}, "", 0}}};
    optimizeGeometry(mesh, &skin, {&blendshape});
    EXPECT_EQ(mesh.positions, (Vector4fList{P(1)}));
    EXPECT_EQ(skin.vertices_weights, (std::vector<Weights>{Weights{{3, 1}}}));
    EXPECT_EQ(blendshape[0][0].vertices, (Vector4fList{P(2)}));
}

// --- A larger random mesh, checked against properties rather than against a second implementation

struct Scene {
    Mesh mesh;
    MeshSkin skin;
    std::vector<MeshBlendshape> blendshapes;

    std::vector<MeshBlendshape*> blendshapePointers() {
        std::vector<MeshBlendshape*> result;
        for (MeshBlendshape& b : blendshapes) {
            result.push_back(&b);
        }
        return result;
    }
};

// Values come from small pools so that many elements collide exactly.
Scene randomScene(unsigned seed, int elementCount, int cornerCount) {
    std::mt19937 random(seed);
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    Scene scene;
    for (int i = 0; i < elementCount; ++i) {
        scene.mesh.positions.push_back(P(float(pick(6)), float(pick(2)), pick(50) == 0 ? kNaN : 0.0f));
        scene.mesh.normals.push_back(N(float(pick(4)), pick(2) ? 0.0f : -0.0f));
        scene.mesh.uvs.push_back(T(float(pick(8)) / 8));
        Weights weights{{pick(3), float(pick(2) + 1) / 4}};
        if (pick(2)) {
            weights.push_back({3, 0.5f});
        }
        scene.skin.vertices_weights.push_back(weights);
    }
    for (int k = 0; k < cornerCount; ++k) {
        // Leave the last elements unreferenced.
        scene.mesh.vertices.push_back({pick(elementCount - 5), pick(elementCount - 5), pick(elementCount - 5)});
    }
    for (int b = 0; b < 2; ++b) {
        MeshBlendshape blendshape(2);
        for (auto& channel : blendshape) {
            MeshShape shape{scene.mesh.positions, scene.mesh.normals, "shape", 1.0f};
            for (int i = 0; i < elementCount; ++i) {
                if (pick(20) == 0) {
                    shape.vertices[i].y() += float(pick(2) + 1);
                }
                if (pick(20) == 0) {
                    shape.normals[i].z() = 1;
                }
            }
            channel.push_back(shape);
        }
        scene.blendshapes.push_back(blendshape);
    }
    return scene;
}

bool same(const Eigen::Vector4f& a, const Eigen::Vector4f& b) {
    return (a.array() == b.array()).all();
}

// Influences as a sorted list, so that lists of the same influences in another order compare equal.
std::multiset<std::pair<std::int32_t, float>> influences(const Weights& weights) {
    std::multiset<std::pair<std::int32_t, float>> result;
    for (const VertexWeight& w : weights) {
        result.emplace(w.index, w.weight);
    }
    return result;
}

TEST(OptimizeGeometry, RandomMeshKeepsWhatEveryCornerSeesAndMergesAllItCan) {
    const Scene before = randomScene(7, 3000, 20000);
    Scene after = before;
    optimizeGeometry(after.mesh, &after.skin, after.blendshapePointers());

    const std::size_t shapeCount = 4;
    const auto shapeOf = [](const Scene& s, std::size_t t) -> const MeshShape& {
        return s.blendshapes[t / 2][t % 2][0];
    };
    ASSERT_EQ(after.mesh.vertices.size(), before.mesh.vertices.size());
    ASSERT_EQ(after.skin.vertices_weights.size(), after.mesh.positions.size());

    // Every corner still sees the same position, normal, uv, influences and target values.
    for (std::size_t k = 0; k < before.mesh.vertices.size(); ++k) {
        const Vertex& o = before.mesh.vertices[k];
        const Vertex& v = after.mesh.vertices[k];
        const bool nanPosition = before.mesh.positions[o.vertex_index].hasNaN();
        EXPECT_TRUE(nanPosition || same(after.mesh.positions[v.vertex_index], before.mesh.positions[o.vertex_index]));
        EXPECT_TRUE(same(after.mesh.normals[v.normal_index], before.mesh.normals[o.normal_index]));
        EXPECT_EQ(after.mesh.uvs[v.uv_index], before.mesh.uvs[o.uv_index]);
        EXPECT_EQ(influences(after.skin.vertices_weights[v.vertex_index]),
                  influences(before.skin.vertices_weights[o.vertex_index]));
        for (std::size_t t = 0; t < shapeCount; ++t) {
            EXPECT_TRUE(nanPosition ||
                        same(shapeOf(after, t).vertices[v.vertex_index], shapeOf(before, t).vertices[o.vertex_index]));
            EXPECT_TRUE(same(shapeOf(after, t).normals[v.normal_index], shapeOf(before, t).normals[o.normal_index]));
        }
    }
    // Kept elements are numbered in order of first reference.
    std::int32_t nextPosition = 0;
    for (const Vertex& v : after.mesh.vertices) {
        ASSERT_LE(v.vertex_index, nextPosition);
        nextPosition = std::max(nextPosition, v.vertex_index + 1);
    }
    EXPECT_EQ(std::size_t(nextPosition), after.mesh.positions.size());

    // No two kept positions could have merged.
    std::set<std::vector<float>> keys;
    for (std::size_t i = 0; i < after.mesh.positions.size(); ++i) {
        if (after.mesh.positions[i].hasNaN()) {
            continue;
        }
        std::vector<float> key(after.mesh.positions[i].data(), after.mesh.positions[i].data() + 4);
        for (std::size_t t = 0; t < shapeCount; ++t) {
            key.insert(key.end(), shapeOf(after, t).vertices[i].data(), shapeOf(after, t).vertices[i].data() + 4);
        }
        for (const auto& [joint, weight] : influences(after.skin.vertices_weights[i])) {
            key.push_back(float(joint));
            key.push_back(weight);
        }
        EXPECT_TRUE(keys.insert(key).second) << "position " << i << " has a twin";
    }
    EXPECT_LT(after.mesh.positions.size(), 3000u);
    EXPECT_LT(after.mesh.uvs.size(), 10u);
}

TEST(OptimizeGeometry, ResultDoesNotDependOnTheThreadCount) {
    const Scene before = randomScene(11, 20000, 120000);
    Scene single = before;
    {
        tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        optimizeGeometry(single.mesh, &single.skin, single.blendshapePointers());
    }
    for (int run = 0; run < 3; ++run) {
        Scene parallel = before;
        optimizeGeometry(parallel.mesh, &parallel.skin, parallel.blendshapePointers());
        // NaN components make operator== false on equal bits; compare the corners and the sizes, and
        // the arrays bit for bit.
        EXPECT_EQ(parallel.mesh.vertices, single.mesh.vertices);
        ASSERT_EQ(parallel.mesh.positions.size(), single.mesh.positions.size());
        EXPECT_EQ(0, std::memcmp(parallel.mesh.positions.data(), single.mesh.positions.data(),
                                 single.mesh.positions.size() * sizeof(Eigen::Vector4f)));
        EXPECT_EQ(parallel.mesh.normals, single.mesh.normals);
        EXPECT_EQ(parallel.mesh.uvs, single.mesh.uvs);
        EXPECT_EQ(parallel.skin, single.skin);
        EXPECT_EQ(parallel.blendshapes[1][1][0].normals, single.blendshapes[1][1][0].normals);
    }
}

}  // namespace
}  // namespace common::geometry
