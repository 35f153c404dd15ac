#include <cmath>

#include <gtest/gtest.h>

#include "domain/scene/collision/layer/face_clipping.h"
#include "domain/scene/collision/layer/posed_shape.h"

namespace layer = domain::scene::collision::layer;
using Eigen::Quaternionf;
using Eigen::Vector3f;

namespace {

class AllHits : public layer::CollideCollector {
public:
    void addHit(const layer::CollideResult& result) override { hits.push_back(result); }
    std::vector<layer::CollideResult> hits;
};

void expectNear(const Vector3f& actual, const Vector3f& expected, float tolerance) {
    EXPECT_LT((actual - expected).norm(), tolerance) << actual.transpose() << " vs " << expected.transpose();
}

// Collides shape 1 at position1 against the posed shape 2.
std::vector<layer::CollideResult> collide(const layer::ShapeRef& shape1, const Vector3f& position1,
                                          const layer::PosedShape& shape2, layer::CollideSettings settings = {},
                                          const Quaternionf& rotation1 = Quaternionf::Identity()) {
    AllHits hits;
    shape2.collideShape(*shape1, Vector3f::Ones(), position1 + rotation1 * shape1->centerOfMass(), rotation1, settings,
                        hits);
    return hits.hits;
}

layer::PosedShape pose(layer::ShapeRef shape, const Vector3f& position = Vector3f::Zero(),
                       const Quaternionf& rotation = Quaternionf::Identity()) {
    return layer::PosedShape::fromOrigin(std::move(shape), position, rotation, 3);
}

layer::PosedShape floorPlane() {
    return pose(layer::Shape::makePlane(Vector3f::UnitY(), 0.0f));
}

}  // namespace

TEST(Collide, SpheresOverlappingAndApart) {
    const auto sphere = layer::Shape::makeSphere(1.0f);
    const layer::PosedShape other = pose(layer::Shape::makeSphere(0.5f), {1.2f, 0, 0});
    auto hits = collide(sphere, Vector3f::Zero(), other);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].depth, 0.3f, 1e-5f);
    expectNear(hits[0].penetration_axis.normalized(), {1, 0, 0}, 1e-5f);
    expectNear(hits[0].contact_on_1, {1, 0, 0}, 1e-5f);
    expectNear(hits[0].contact_on_2, {0.7f, 0, 0}, 1e-5f);
    EXPECT_EQ(hits[0].body_2, 3u);

    const layer::PosedShape far = pose(layer::Shape::makeSphere(0.5f), {0, 2, 0});
    EXPECT_TRUE(collide(sphere, Vector3f::Zero(), far).empty());
    layer::CollideSettings reach;
    reach.max_separation = 0.6f;
    hits = collide(sphere, Vector3f::Zero(), far, reach);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].depth, -0.5f, 1e-5f);
    expectNear(hits[0].contact_on_2, {0, 1.5f, 0}, 1e-5f);
}

TEST(Collide, SphereInsideBoxLeavesThroughTheNearestFace) {
    const layer::PosedShape box = pose(layer::Shape::makeBox(Vector3f(1, 1, 1), 0.05f));
    const auto hits = collide(layer::Shape::makeSphere(0.1f), {0.2f, 0.7f, 0}, box);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].depth, 0.4f, 1e-4f);
    // Shape 2 (the box) leaves downwards, so the sphere leaves upwards.
    expectNear(hits[0].penetration_axis.normalized(), {0, -1, 0}, 1e-4f);
    expectNear(hits[0].contact_on_2, {0.2f, 1, 0}, 1e-4f);
}

TEST(Collide, SphereAboveBoxTopWithSearchDistance) {
    const layer::PosedShape box = pose(layer::Shape::makeBox(Vector3f(1, 1, 1), 0.05f));
    layer::CollideSettings settings;
    settings.max_separation = 1.0f;
    const auto hits = collide(layer::Shape::makeSphere(0.1f), {0.3f, 1.2f, 0.1f}, box, settings);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].depth, -0.1f, 1e-5f);
    expectNear(hits[0].contact_on_2, {0.3f, 1, 0.1f}, 1e-5f);
    expectNear(-hits[0].penetration_axis.normalized(), {0, 1, 0}, 1e-5f);
}

TEST(Collide, DeepBoxesUseThePenetrationDepth) {
    const auto box = layer::Shape::makeBox(Vector3f(1, 1, 1), 0.05f);
    const layer::PosedShape lower = pose(box);
    const auto hits = collide(box, {0.3f, 1.5f, 0.2f}, lower);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].depth, 0.5f, 1e-3f);
    expectNear(hits[0].penetration_axis.normalized(), {0, -1, 0}, 1e-3f);
}

TEST(Collide, FacesClipIntoFourPointsForStackedBoxes) {
    const auto box = layer::Shape::makeBox(Vector3f(1, 1, 1), 0.05f);
    const layer::PosedShape lower = pose(box);
    layer::CollideSettings settings;
    settings.collect_faces = true;
    const auto hits = collide(box, {0.5f, 1.9f, 0}, lower, settings);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].depth, 0.1f, 1e-4f);
    ASSERT_EQ(hits[0].face_1.size(), 4u);
    ASSERT_EQ(hits[0].face_2.size(), 4u);
    layer::ContactPoints points;
    layer::clipFaces(hits[0].contact_on_1, hits[0].contact_on_2, hits[0].penetration_axis, 0.021f, hits[0].face_1,
                     hits[0].face_2, points);
    ASSERT_EQ(points.on_1.size(), 4u);
    ASSERT_EQ(points.on_2.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // The overlap of the two squares: x in [-0.5, 1], z in [-1, 1].
        EXPECT_NEAR(points.on_1[i].y(), 0.9f, 1e-4f);
        EXPECT_NEAR(points.on_2[i].y(), 1.0f, 1e-4f);
        EXPECT_NEAR(std::abs(points.on_1[i].z()), 1.0f, 1e-4f);
        EXPECT_TRUE(std::abs(points.on_1[i].x() + 0.5f) < 1e-4f || std::abs(points.on_1[i].x() - 1.0f) < 1e-4f);
    }
    layer::ContactPoints single;
    layer::clipFaces(hits[0].contact_on_1, hits[0].contact_on_2, hits[0].penetration_axis, 0.021f, {}, {}, single);
    EXPECT_EQ(single.on_1.size(), 1u);
}

TEST(Collide, CapsuleLyingOnTheFloorTouchesAlongALine) {
    // The capsule's axis turned from Y to X.
    const Quaternionf turn(Eigen::AngleAxisf(static_cast<float>(M_PI / 2), Vector3f::UnitZ()));
    layer::CollideSettings settings;
    settings.collect_faces = true;
    const auto hits = collide(layer::Shape::makeCapsule(1.0f, 0.5f), {2, 0.4f, 3}, floorPlane(), settings, turn);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].depth, 0.1f, 1e-5f);
    expectNear(hits[0].penetration_axis.normalized(), {0, -1, 0}, 1e-6f);
    layer::ContactPoints points;
    layer::clipFaces(hits[0].contact_on_1, hits[0].contact_on_2, hits[0].penetration_axis, 0.021f, hits[0].face_1,
                     hits[0].face_2, points);
    ASSERT_EQ(points.on_1.size(), 2u);
    EXPECT_NEAR(std::abs(points.on_1[0].x() - points.on_1[1].x()), 2.0f, 1e-4f);
    for (const auto& p : points.on_2) EXPECT_NEAR(p.y(), 0.0f, 1e-5f);
    for (const auto& p : points.on_1) EXPECT_NEAR(p.y(), -0.1f, 1e-5f);
}

TEST(Collide, PlaneAsFirstShapeSwapsTheSides) {
    const layer::PosedShape sphere = pose(layer::Shape::makeSphere(1.0f), {0, 0.5f, 0});
    const auto hits = collide(layer::Shape::makePlane(Vector3f::UnitY(), 0.0f), Vector3f::Zero(), sphere);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].depth, 0.5f, 1e-6f);
    expectNear(hits[0].penetration_axis.normalized(), {0, 1, 0}, 1e-6f);
    expectNear(hits[0].contact_on_2, {0, -0.5f, 0}, 1e-6f);
    expectNear(hits[0].contact_on_1, {0, 0, 0}, 1e-6f);
}

TEST(Collide, SphereOnTheSharedEdgeOfAFlatMeshTakesTheFaceNormal) {
    const auto mesh =
        layer::Shape::makeTriangleMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {{0, 2, 1}, {0, 3, 2}});
    const layer::PosedShape floor = pose(mesh);
    // The sphere's centre lies just off the shared diagonal, below the surface.
    const auto hits = collide(layer::Shape::makeSphere(0.5f), {0.1f, 0.4f, 0.1f}, floor);
    ASSERT_FALSE(hits.empty());
    for (const auto& hit : hits) {
        EXPECT_NEAR(hit.depth, 0.1f, 1e-4f);
        expectNear(hit.penetration_axis.normalized(), {0, -1, 0}, 1e-4f);
    }
    // A sphere below the mesh is behind it: no contact unless back faces count.
    EXPECT_TRUE(collide(layer::Shape::makeSphere(0.5f), {0.2f, -0.4f, 0.3f}, floor).empty());
    layer::CollideSettings backFaces;
    backFaces.back_faces = true;
    const auto behind = collide(layer::Shape::makeSphere(0.5f), {0.2f, -0.4f, 0.3f}, floor, backFaces);
    ASSERT_FALSE(behind.empty());
    for (const auto& hit : behind) expectNear(hit.penetration_axis.normalized(), {0, 1, 0}, 1e-4f);
}

TEST(Collide, MeshesAgainstMeshesAndPlanesGiveNothing) {
    const auto mesh = layer::Shape::makeTriangleMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}}, {{0, 2, 1}});
    EXPECT_TRUE(collide(mesh, Vector3f::Zero(), pose(mesh)).empty());
    EXPECT_TRUE(collide(mesh, Vector3f::Zero(), floorPlane()).empty());
    // Against a convex shape the mesh as first shape works, with the sides swapped.
    const auto hits = collide(mesh, Vector3f::Zero(), pose(layer::Shape::makeSphere(0.5f), {0.5f, 0.4f, 0.1f}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].depth, 0.1f, 1e-4f);
    expectNear(hits[0].penetration_axis.normalized(), {0, 1, 0}, 1e-4f);
}

TEST(Collide, CompoundReportsTheChildThatTouches) {
    const auto compound = layer::Shape::makeCompound({
        {layer::Shape::makeSphere(0.5f), {-3, 0, 0}, Quaternionf::Identity()},
        {layer::Shape::makeBox(Vector3f(0.5f, 0.5f, 0.5f), 0.05f), {3, 0, 0}, Quaternionf::Identity()},
    });
    const layer::PosedShape posed = pose(compound, {0, 0.4f, 0});
    const auto hits = collide(layer::Shape::makeSphere(0.2f), {3, 1.0f, 0}, posed);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].sub_shape_2.child, 1);
    EXPECT_NEAR(hits[0].depth, 0.1f, 1e-4f);
}
