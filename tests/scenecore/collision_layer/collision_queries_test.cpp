#include <cmath>
#include <map>

#include "collision_test_support.h"
#include "common/geometry_attributes.h"
#include "common/math/rotation.h"
#include "common/zvk_exception.h"
#include "domain/scene/collision/queries/collision_transform.h"
#include "domain/scene/collision/queries/contact_manifold.h"
#include "domain/scene/collision/queries/convex_hull_mesh.h"
#include "domain/scene/collision/queries/group_filter_builder.h"
#include "domain/scene/collision/queries/point_queries.h"
#include "domain/scene/collision/queries/ray_cast.h"
#include "domain/scene/collision/queries/shape_storage.h"

namespace {

collision::PosedShapes boxAt(const ObjectId& id, const Vector3f& position, const Vector3f& half, float k = 1.0f) {
    collision::PosedShapes posed;
    posed[id] = layer::PosedShape::fromOrigin(layer::Shape::makeBox(k * half, 0.05f * k), k * position,
                                              Quaternionf::Identity(), 0);
    return posed;
}

}  // namespace

TEST(CollisionTransform, SizesFollowTheOwnerScale) {
    const auto [radius, length] = collision::getCapsuleCollisionSize({2, 4, 3}, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(radius, 3.0f);
    EXPECT_FLOAT_EQ(length, 6.0f);
    EXPECT_TRUE(collision::getBoxCollisionSize({-2, 1, 3}, {1, -2, 1}).isApprox(Vector3f(2, 2, 3)));
    Eigen::Matrix4f m = Eigen::Matrix4f::Identity();
    m.block<3, 3>(0, 0) = Eigen::AngleAxisf(0.7f, Vector3f(1, 2, 3).normalized()).toRotationMatrix() *
                          Eigen::Vector3f(2, 3, 4).asDiagonal();
    m.block<3, 1>(0, 3) = Vector3f(5, 6, 7);
    EXPECT_TRUE(collision::extractScaleFromMatrix(m).isApprox(Vector3f(2, 3, 4), 1e-5f));
    const math::OrthogonalTransform t =
        collision::getCollisionTransform({1, 0, 0}, math::Rotation(Vector3f(0, 0, static_cast<float>(M_PI / 2))),
                                         {2, 2, 2}, {1, 0, 0}, math::Rotation());
    EXPECT_TRUE(t.position.isApprox(Vector3f(1, 2, 0), 1e-5f));
}

class ShapeStorageTest : public ::testing::Test {
protected:
    collision::MeshLookup meshes = [this](const collision::AssetId& id) -> const common::geometry::Mesh& {
        const auto it = assets.find(id);
        if (it == assets.end()) throw common::ZvkException("asset not found: " + to_string(id));
        return it->second;
    };
    std::map<collision::AssetId, common::geometry::Mesh> assets;
    const ObjectId owner = newId();
    const collision::BehaviourId first{Guid::generateGuid()};
    const collision::BehaviourId second{Guid::generateGuid()};

    static collision::CollisionShapeCache::Box box(const Vector3f& size) {
        collision::CollisionShapeCache::Box b;
        b.size = size;
        return b;
    }
    collision::AssetId addQuadMesh(std::vector<common::geometry::Vertex> corners) {
        common::geometry::Mesh mesh;
        for (const auto& p :
             {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 1, 0)})
            mesh.positions.emplace_back(p.x(), p.y(), p.z(), 1.0f);
        mesh.vertices = std::move(corners);
        mesh.vertices_in_polygon = 4;
        const collision::AssetId id{Guid::generateGuid()};
        assets[id] = mesh;
        return id;
    }
};

TEST_F(ShapeStorageTest, BoxRadiusAndCapsuleAxis) {
    collision::CollisionShapeCache cache;
    cache.objects[owner][first] = box({0.08f, 2, 2});
    collision::CollisionShapeStorage storage = collision::buildShapes(cache, 1.0f, meshes);
    const auto& thin = storage.shapes.at(owner)->subShapes().at(0).shape;
    EXPECT_TRUE(thin->boxHalfExtent().isApprox(Vector3f(0.04f, 1, 1)));
    EXPECT_FLOAT_EQ(thin->convexRadius(), 0.0396f);
    cache.objects[owner][first] = box({1, 1, 1});
    storage = collision::buildShapes(cache, 1.0f, meshes);
    EXPECT_FLOAT_EQ(storage.shapes.at(owner)->subShapes().at(0).shape->convexRadius(), 0.05f);

    collision::CollisionShapeCache::Capsule capsule;
    capsule.radius = 1.0f;
    capsule.length = 2.0f;
    capsule.scale = {2, 4, 3};
    capsule.position = {1, -1, 2};
    collision::CollisionShapeCache capsules;
    capsules.objects[owner][first] = capsule;
    storage = collision::buildShapes(capsules, 0.05f, meshes);
    const layer::SubShape& sub = storage.shapes.at(owner)->subShapes().at(0);
    EXPECT_FLOAT_EQ(sub.shape->convexRadius(), 0.15f);
    EXPECT_FLOAT_EQ(sub.shape->capsuleHalfHeight(), 0.15f);
    EXPECT_TRUE((sub.rotation * Vector3f::UnitY()).isApprox(Vector3f::UnitZ(), 1e-6f));
    EXPECT_TRUE(sub.position.isApprox(Vector3f(0.1f, -0.2f, 0.3f), 1e-6f));

    // A negative owner scale gives the same sizes but keeps the sign of the offset.
    capsule.scale = {-2, 4, -3};
    capsules.objects[owner][first] = capsule;
    storage = collision::buildShapes(capsules, 0.05f, meshes);
    EXPECT_FLOAT_EQ(storage.shapes.at(owner)->subShapes().at(0).shape->convexRadius(), 0.15f);
    EXPECT_TRUE(storage.shapes.at(owner)->subShapes().at(0).position.isApprox(Vector3f(-0.1f, -0.2f, -0.3f), 1e-6f));
}

TEST_F(ShapeStorageTest, ObjectsWithoutActiveShapesGetNoEntry) {
    collision::CollisionShapeCache cache;
    cache.objects[owner][first] = box({1, 1, 1});
    cache.objects[owner][second] = box({1, 2, 1});
    auto inactive = box({1, 1, 1});
    inactive.is_active = false;
    const ObjectId other = newId();
    cache.objects[other][first] = inactive;
    const auto storage = collision::buildShapes(cache, 1.0f, meshes);
    EXPECT_EQ(storage.shapes.at(owner)->subShapes().size(), 2u);
    EXPECT_EQ(storage.shapes.count(other), 0u);
}

TEST_F(ShapeStorageTest, UpdateRebuildsOnlyWhatChanged) {
    const ObjectId other = newId();
    collision::CollisionStorageAndCache both;
    both.storage.scale = 1.0f;
    collision::CollisionShapeCache cache;
    cache.objects[owner][first] = box({1, 1, 1});
    cache.objects[other][first] = box({1, 1, 1});
    collision::updateStorageFromCache(both, cache, meshes);
    const layer::ShapeRef ownerShape = both.storage.shapes.at(owner);
    const layer::ShapeRef otherShape = both.storage.shapes.at(other);

    cache.objects[owner][first] = box({1.0005f, 1, 1});
    collision::updateStorageFromCache(both, cache, meshes);
    EXPECT_EQ(both.storage.shapes.at(owner), ownerShape);

    cache.objects[owner][first] = box({1.002f, 1, 1});
    collision::updateStorageFromCache(both, cache, meshes);
    EXPECT_NE(both.storage.shapes.at(owner), ownerShape);
    EXPECT_EQ(both.storage.shapes.at(other), otherShape);

    cache.objects.erase(other);
    collision::updateStorageFromCache(both, cache, meshes);
    EXPECT_EQ(both.storage.shapes.count(other), 0u);
    EXPECT_EQ(both.cache.objects.size(), 1u);
}

TEST_F(ShapeStorageTest, CloseValuesCompareEqual) {
    collision::CollisionShapeCache::ObjectShapes a{{first, box({1, 1, 1})}};
    collision::CollisionShapeCache::ObjectShapes b = a;
    std::get<0>(b[first]).position = {1e-7f, 0, 0};
    EXPECT_FALSE(collision::areShapeTheSame(a, b));  // a zero vector is close only to itself
    std::get<0>(a[first]).position = {1, 2, 3};
    std::get<0>(b[first]).position = {1, 2, 3.00001f};
    EXPECT_TRUE(collision::areShapeTheSame(a, b));
    std::get<0>(b[first]).position = {1, 2, 3.001f};
    EXPECT_FALSE(collision::areShapeTheSame(a, b));
    b = a;
    b[first] = collision::CollisionShapeCache::Capsule();
    EXPECT_FALSE(collision::areShapeTheSame(a, b));
}

TEST_F(ShapeStorageTest, MeshShapesFromMeshAssets) {
    // Two quads: the floor square and a wall; each makes the triangle of its first three corners.
    const collision::AssetId quads =
        addQuadMesh({{0, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {4, 0, 0}});
    collision::CollisionShapeCache::KinematicMesh kinematic;
    kinematic.mesh = quads;
    kinematic.mesh_scale = {2, 2, 2};
    collision::CollisionShapeCache cache;
    cache.objects[owner][first] = kinematic;
    const auto storage = collision::buildShapes(cache, 0.5f, meshes);
    const auto& mesh = storage.shapes.at(owner)->subShapes().at(0).shape;
    ASSERT_EQ(mesh->kind(), layer::ShapeKind::TriangleMesh);
    EXPECT_EQ(mesh->meshTriangles().size(), 2u);
    EXPECT_TRUE(mesh->meshVertices()[2].isApprox(Vector3f(1, 0, 1)));

    collision::CollisionShapeCache::ConvexHull hull;
    hull.mesh = quads;
    cache.objects[owner][first] = hull;
    const auto hullStorage = collision::buildShapes(cache, 1.0f, meshes);
    EXPECT_EQ(hullStorage.shapes.at(owner)->subShapes().at(0).shape->convexHull()->points.size(), 5u);
}

TEST_F(ShapeStorageTest, BadMeshesAreRefused) {
    const collision::AssetId bad = addQuadMesh({{0, 0, 0}, {1, 0, 0}, {9, 0, 0}, {3, 0, 0}});
    const collision::AssetId negative = addQuadMesh({{0, 0, 0}, {-1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    for (const auto& id : {bad, negative}) {
        collision::CollisionShapeCache::KinematicMesh kinematic;
        kinematic.mesh = id;
        collision::CollisionShapeCache cache;
        cache.objects[owner][first] = kinematic;
        EXPECT_THROW(collision::buildShapes(cache, 1.0f, meshes), common::ZvkException);
        collision::CollisionShapeCache::ConvexHull hull;
        hull.mesh = id;
        cache.objects[owner][first] = hull;
        EXPECT_THROW(collision::buildShapes(cache, 1.0f, meshes), common::ZvkException);
    }
    // A hull of points on one plane cannot be made.
    common::geometry::Mesh flat;
    for (const auto& p : {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 1), Vector3f(0, 0, 1)})
        flat.positions.emplace_back(p.x(), p.y(), p.z(), 1.0f);
    const collision::AssetId flatId{Guid::generateGuid()};
    assets[flatId] = flat;
    collision::CollisionShapeCache::ConvexHull hull;
    hull.mesh = flatId;
    collision::CollisionShapeCache cache;
    cache.objects[owner][first] = hull;
    EXPECT_THROW(collision::buildShapes(cache, 1.0f, meshes), common::ZvkException);
}

TEST(RayCastAgainstPosed, FloorCases) {
    const collision::PosedShapes none;
    const auto hit = collision::castRayAgainstPosed(none, 0.05f, {0, 10, 0}, {0, -3, 0}, 20.0f, false, true);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->object_id.isNull());
    EXPECT_TRUE(hit->position.isApprox(Vector3f::Zero()) || hit->position.norm() < 1e-6f);
    EXPECT_EQ(hit->normal, Vector3f::UnitY());
    EXPECT_FLOAT_EQ(hit->distance, 10.0f);
    EXPECT_FALSE(collision::castRayAgainstPosed(none, 0.05f, {0, 10, 0}, {0, -1, 0}, 5.0f, false, true));
    EXPECT_FALSE(collision::castRayAgainstPosed(none, 0.05f, {0, 10, 0}, {0, 1, 0}, 20.0f, true, true));
    EXPECT_FALSE(collision::castRayAgainstPosed(none, 0.05f, {0, 10, 0}, {0, -1, 0}, 20.0f, false, false));
    const auto below = collision::castRayAgainstPosed(none, 0.05f, {0, -2, 0}, {0, 1, 0}, 20.0f, true, true);
    ASSERT_TRUE(below);
    EXPECT_FLOAT_EQ(below->distance, 2.0f);
    EXPECT_EQ(below->normal, Vector3f::UnitY());
    EXPECT_FALSE(collision::castRayAgainstPosed(none, 0.05f, {0, -2, 0}, {0, 1, 0}, 20.0f, false, true));
    EXPECT_FALSE(collision::castRayAgainstPosed(none, 0.05f, {0, 10, 0}, {0, 0, 0}, 20.0f, true, true));
}

TEST(RayCastAgainstPosed, StartInsideABoxAndScaleIndependence) {
    const ObjectId box = newId();
    for (float k : {1.0f, 0.05f}) {
        SCOPED_TRACE(k);
        const auto posed = boxAt(box, {0, 3, 0}, {1, 1, 1}, k);
        EXPECT_FALSE(collision::castRayAgainstPosed(posed, k, {0, 3, 0}, {1, 0, 0}, 10.0f, false, false));
        const auto exit = collision::castRayAgainstPosed(posed, k, {0, 3, 0}, {1, 0, 0}, 10.0f, true, false);
        ASSERT_TRUE(exit);
        EXPECT_EQ(exit->object_id, box);
        EXPECT_NEAR(exit->distance, 1.0f, 1e-4f);
        EXPECT_TRUE(exit->normal.isApprox(Vector3f::UnitX(), 1e-4f));
        // From above, the box is nearer than the floor.
        const auto top = collision::castRayAgainstPosed(posed, k, {0.2f, 10, 0.1f}, {0, -1, 0}, 20.0f, false, true);
        ASSERT_TRUE(top);
        EXPECT_EQ(top->object_id, box);
        EXPECT_NEAR(top->distance, 6.0f, 1e-4f);
        EXPECT_TRUE(top->position.isApprox(Vector3f(0.2f, 4, 0.1f), 1e-4f));
    }
}

TEST(PointQueries, FloorAndColliderAnswers) {
    const ObjectId box = newId();
    const float k = 0.05f;
    // A box deep under the point: the floor still answers first.
    auto posed = boxAt(box, {0, 0, 0}, {2, 2, 2}, k);
    collision::CollisionInfoForObject info;
    ASSERT_TRUE(collision::getFirstCollisionWithPoint(info, posed, k, {0, 0.5f, 0}, 1.0f, true, {}));
    EXPECT_FALSE(info.object);
    expectNear(info.position, Eigen::Vector3d::Zero(), 1e-9);
    EXPECT_DOUBLE_EQ(info.depth, 0.5);

    const collision::PosedShapes none;
    EXPECT_FALSE(collision::getFirstCollisionWithPoint(info, none, k, {0, 2, 0}, 1.0f, true, {}));
    ASSERT_TRUE(collision::getMinDistanceToPoint(info, none, k, {0, 2, 0}, 1.0f, true, 100 * k, {}));
    EXPECT_FALSE(info.object);
    EXPECT_DOUBLE_EQ(info.depth, -1.0);

    // Inside a box: positive depth, out through the nearest face.
    posed = boxAt(box, {0, 5, 0}, {1, 1, 1}, k);
    ASSERT_TRUE(collision::getFirstCollisionWithPoint(info, posed, k, {0.1f, 5.7f, 0}, 0.1f, true,
                                                      [](const ObjectId&) { return 3; }));
    ASSERT_TRUE(info.object);
    EXPECT_EQ(*info.object, box);
    EXPECT_NEAR(info.depth, 0.4, 1e-3);
    expectNear(info.normal, Eigen::Vector3d::UnitY(), 1e-3);
    EXPECT_EQ(info.collision_type, 3);

    // 0.2 above the top, radius 0.1, no floor.
    ASSERT_TRUE(collision::getMinDistanceToPoint(info, posed, k, {0.3f, 6.2f, 0.4f}, 0.1f, false, 100 * k, {}));
    EXPECT_NEAR(info.depth, -0.1, 1e-4);
    expectNear(info.position, {0.3, 6.0, 0.4}, 1e-4);
    expectNear(info.normal, Eigen::Vector3d::UnitY(), 1e-4);
    EXPECT_FALSE(collision::getMinDistanceToPoint(info, {}, k, {0, 1, 0}, 0.1f, false, 100 * k, {}));
}

TEST(PointQueries, FloorNearerThanAColliderWithinOneRadiusWins) {
    // The sphere (radius 1 around y = 3) is 2 above the floor and 2.5 beside a box.
    const ObjectId box = newId();
    const float k = 1.0f;
    const auto posed = boxAt(box, {4.5f, 3, 0}, {1, 1, 1}, k);
    collision::CollisionInfoForObject info;
    ASSERT_TRUE(collision::getMinDistanceToPoint(info, posed, k, {0, 3, 0}, 1.0f, true, 100.0f, {}));
    EXPECT_FALSE(info.object);
    EXPECT_DOUBLE_EQ(info.depth, -2.0);
    // Nearer than the floor, the box answers.
    ASSERT_TRUE(collision::getMinDistanceToPoint(info, posed, k, {2.2f, 3, 0}, 1.0f, true, 100.0f, {}));
    ASSERT_TRUE(info.object);
    EXPECT_NEAR(info.depth, -0.3, 1e-4);
}

TEST(PointQueries, ObjectAgainstOthersLeavesItselfOut) {
    const ObjectId a = newId();
    const ObjectId b = newId();
    const ObjectId c = newId();
    collision::PosedShapes posed = boxAt(a, {0, 0, 0}, {1, 1, 1});
    posed.merge(boxAt(b, {1.5f, 0, 0}, {1, 1, 1}));
    posed.merge(boxAt(c, {5, 0, 0}, {1, 1, 1}));
    const auto answers = collision::getAllCollisionForPosedObject(a, posed.at(a), posed, 1.0f, {});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(*answers[0].object, b);
    EXPECT_NEAR(answers[0].depth, 0.5, 1e-3);
    expectNear(answers[0].normal, -Eigen::Vector3d::UnitX(), 1e-3);
    EXPECT_TRUE(collision::getAllCollisionForPosedObject(a, posed.at(a), {}, 1.0f, {}).empty());
}

TEST(ContactManifolds, StackedBoxesGiveOneManifold) {
    const auto box = layer::Shape::makeBox(Vector3f(1, 1, 1), 0.05f);
    const float k = 0.05f;
    const auto lower = layer::PosedShape::fromOrigin(layer::Shape::makeBox(k * Vector3f(1, 1, 1), 0.05f * k),
                                                     Vector3f::Zero(), Quaternionf::Identity(), 0);
    const auto upper = layer::PosedShape::fromOrigin(layer::Shape::makeBox(k * Vector3f(1, 1, 1), 0.05f * k),
                                                     k * Vector3f(0.2f, 1.8f, 0.1f), Quaternionf::Identity(), 1);
    const ObjectId idUpper = newId();
    const ObjectId idLower = newId();
    layer::CollideSettings settings;
    settings.collect_faces = true;
    std::vector<collision::CollisionManifold> out;
    collision::collide2ShapesAndFillManifolds(out, upper, lower, idUpper, idLower, false, settings, {}, k);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].object1, idUpper);
    EXPECT_EQ(out[0].object2, idLower);
    expectNear(out[0].normal, Eigen::Vector3d::UnitY(), 1e-4);
    EXPECT_NEAR(out[0].depth, 0.2, 1e-3);
    EXPECT_EQ(out[0].points1.size(), 4u);
    EXPECT_EQ(out[0].points2.size(), 4u);
    for (const auto& p : out[0].points2) EXPECT_NEAR(p.y(), 1.0, 1e-3);

    settings.collect_faces = false;
    out.clear();
    collision::collide2ShapesAndFillManifolds(out, upper, lower, idUpper, idLower, true, settings, {}, k);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].object1, idLower);
    expectNear(out[0].normal, -Eigen::Vector3d::UnitY(), 1e-4);
    EXPECT_EQ(out[0].points1.size(), 1u);
    // Apart: nothing.
    out.clear();
    const auto far = layer::PosedShape::fromOrigin(box, Vector3f(0, 5, 0), Quaternionf::Identity(), 1);
    collision::collide2ShapesAndFillManifolds(out, far, lower, idUpper, idLower, false, settings, {}, k);
    EXPECT_TRUE(out.empty());
}

TEST(ContactManifolds, NormalsFartherApartThanTheAngleStartNewManifolds) {
    const auto sphere =
        layer::PosedShape::fromOrigin(layer::Shape::makeSphere(1.0f), Vector3f::Zero(), Quaternionf::Identity(), 0);
    const collision::ManifoldSettings settings;
    collision::CollideShapeCollectorManifold collector(sphere, sphere, settings);
    layer::CollideResult hit;
    hit.depth = 0.1f;
    hit.penetration_axis = {0, 1, 0};
    collector.addHit(hit);
    hit.penetration_axis = Eigen::AngleAxisf(0.06f, Vector3f::UnitZ()) * Vector3f(0, 2, 0);  // 3.4 degrees
    hit.depth = 0.2f;
    collector.addHit(hit);
    ASSERT_EQ(collector.manifolds().size(), 1u);
    EXPECT_FLOAT_EQ(collector.manifolds()[0].penetration_depth, 0.2f);
    EXPECT_EQ(collector.manifolds()[0].points_on_1.size(), 2u);
    hit.penetration_axis = Eigen::AngleAxisf(0.1f, Vector3f::UnitZ()) * Vector3f(0, 1, 0);  // 5.7 degrees
    collector.addHit(hit);
    EXPECT_EQ(collector.manifolds().size(), 2u);
}

TEST(GroupFilterBuilder, RulesOfActivePassiveCollidersIgnoreListsAndConnections) {
    const ObjectId a1 = newId(), a2 = newId(), p1 = newId(), p2 = newId(), c1 = newId(), c2 = newId(), loose = newId();
    const collision::BodyMap active{{a1, 0}, {a2, 1}};
    const collision::BodyMap passive{{p1, 2}, {p2, 3}};
    const collision::BodyMap colliders{{c1, 4}, {c2, 5}};
    // a1's material ignores c1 and an object without a body; c2's ignores a2.
    const collision::IgnoredObjectsOf ignored = [&](const ObjectId& object) -> std::vector<ObjectId> {
        if (object == a1) return {c1, loose};
        if (object == c2) return {a2};
        return {};
    };
    std::shared_ptr<layer::GroupFilterTable> table;
    collision::SubGroupMap groups;
    collision::GroupFilterBuilder builder(table, groups);
    builder.build(ignored, active, passive, colliders, {{a1, loose}, {a1, a2}});
    ASSERT_TRUE(table);
    EXPECT_EQ(table->subGroupCount(), 7u);
    const auto collides = [&](const ObjectId& x, const ObjectId& y) {
        return table->isCollisionEnabled(*builder.getGroupId(x, active, passive, colliders),
                                         *builder.getGroupId(y, active, passive, colliders));
    };
    EXPECT_FALSE(collides(a1, a2));  // connection, applied after the skipped one
    EXPECT_FALSE(collides(a1, c1));  // ignore list
    EXPECT_FALSE(collides(c2, a2));  // ignore list of the collider
    EXPECT_FALSE(collides(p1, p2));
    EXPECT_FALSE(collides(p1, c1));
    EXPECT_TRUE(collides(a1, p1));
    EXPECT_TRUE(collides(a2, c1));
    EXPECT_TRUE(collides(c1, c2));
    EXPECT_TRUE(collides(a1, c2));
    EXPECT_FALSE(builder.getGroupId(loose, active, passive, colliders));

    const collision::ConstraintBodies constraints{{collision::BehaviourId(Guid::generateGuid()), {0, 4}}};
    builder.disableConnectionCollisions(constraints);
    builder.enableConnectionCollisions(constraints);
    EXPECT_TRUE(collides(a1, c1));
    EXPECT_THROW(builder.enableConnectionCollisions({{collision::BehaviourId(Guid::generateGuid()), {0, 99}}}),
                 std::out_of_range);

    builder.build(ignored, {}, {}, {});
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(table->subGroupCount(), 1u);
}

TEST(ConvexHullMesh, UnitCubeFansItsSquares) {
    std::vector<Vector3f> corners;
    for (int c = 0; c < 8; ++c) corners.emplace_back(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f);
    corners.emplace_back(0.1f, 0.2f, 0.0f);
    const common::geometry::Mesh mesh = collision::makeConvexHullMesh(corners, 0.001f);
    EXPECT_EQ(mesh.positions.size(), 8u);
    EXPECT_EQ(mesh.normals.size(), 12u);
    ASSERT_EQ(mesh.vertices.size(), 36u);
    EXPECT_EQ(mesh.uvs.size(), 1u);
    EXPECT_EQ(mesh.vertices_in_polygon, 3);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const auto& v = mesh.vertices[i];
        EXPECT_EQ(v.normal_index, static_cast<int>(i / 3));
        const Eigen::Vector4f n = mesh.normals[v.normal_index];
        const Eigen::Vector4f p = mesh.positions[v.vertex_index];
        EXPECT_NEAR(n.head<3>().dot(p.head<3>()), 0.5f, 1e-5f);  // outward, on the face
    }
    EXPECT_THROW(collision::makeConvexHullMesh({}, 1.0f), common::ZvkException);
}

TEST(ConvexHullMesh, WeightedPointsInTheRigidBodyFrame) {
    using common::geometry::VertexWeight;
    const std::vector<Vector3f> posed{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    const std::vector<std::vector<VertexWeight>> weights{
        {{0, 0.5f}},               // selected joint at the threshold: taken
        {{0, 0.49f}, {1, 0.49f}},  // both selected, each below: not taken even though they add up
        {{2, 0.9f}},               // joint not selected
        {{2, 0.2f}, {1, 0.7f}},
    };
    const Quaternionf quarter(Eigen::AngleAxisf(static_cast<float>(M_PI / 2), Vector3f::UnitY()));
    std::vector<Vector3f> points;
    collision::appendWeightedPoints(points, posed, weights, {0, 1}, 0.5f, {1, 0, 0}, quarter);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(points[0].isZero(1e-6f));
    // (3, 0, 0) seen from a body turned a quarter about +Y lies along +Z of the body.
    EXPECT_TRUE(points[1].isApprox(Vector3f(0, 0, 3), 1e-5f));
    EXPECT_THROW(collision::appendWeightedPoints(points, posed, {}, {0}, 0.5f, {0, 0, 0}, quarter),
                 common::ZvkException);
}
