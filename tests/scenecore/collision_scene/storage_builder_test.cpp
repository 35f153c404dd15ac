#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/assets/texture.h"
#include "domain/scene/collision/shape_storage_builder.h"
#include "domain/scene/frames/rb_to_point.h"
#include "domain/scene/model/behaviours/capsule_collision.h"
#include "domain/scene/model/behaviours/convex_mesh_collision.h"
#include "domain/scene/model/behaviours/kinematic_mesh_collision.h"
#include "domain/scene/model/behaviours/node_3d.h"
#include "scenecore/collision_scene/collision_scene_builder.h"

namespace collision_scene_test {
namespace {

namespace collision = domain::scene::collision;
namespace assets = domain::scene::assets;
namespace rb_to_point = domain::scene::rb_to_point;
using Mode = model::Data::Mode;
using AssetId = common::GenericId<assets::Asset>;

// A bare topology with one frame of values.
class ModelFixture : public ::testing::Test {
protected:
    ModelFixture() : builder(topology, statics, frames) { frames.emplace_back(); }

    collision::CollisionShapeStorage build(float scale = 1.f) {
        return collision::getCollisionShapeStorage(topology, statics, frames.at(0), manager, scale);
    }

    // An object carrying a mesh collider of class B over the asset id.
    template <class B>
    ObjectId addMeshCollider(const AssetId& mesh) {
        const ObjectId owner = builder.addObject("mesh owner");
        builder.add<B>(owner, [&](B& b) { b.mesh = mesh; });
        return owner;
    }

    model::Topology topology;
    model::Data_value_storage statics;
    model::Animation_frames frames;
    SceneBuilder builder;
    assets::AssetsManager manager;
};

// A unit tetrahedron; badCorner names a position that does not exist.
AssetId addTetrahedron(assets::AssetsManager& manager, bool badCorner = false) {
    common::geometry::Mesh mesh;
    mesh.positions = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const int corners[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, badCorner ? 9 : 3};
    for (int c : corners) mesh.vertices.push_back({c, 0, 0});
    mesh.vertices_in_polygon = 3;
    return manager.add(std::make_shared<assets::Mesh>(std::move(mesh)));
}

TEST_F(ModelFixture, CapsuleFollowsTheOwnersGlobalScale) {
    const ObjectId owner = builder.addObject("limb");
    Eigen::Matrix4f matrix = Eigen::Matrix4f::Identity();
    matrix.diagonal().head<3>() = Eigen::Vector3f(2.f, 4.f, 3.f);
    matrix.col(3).head<3>() = Eigen::Vector3f(7.f, 8.f, 9.f);
    const DataId global = builder.addValue(owner, "global_matrix", Mode::Animation, matrix);
    builder.add<bh::Node3d>(owner, [&](bh::Node3d& n) { n.global_matrix = global; });
    const DataId radius = builder.addValue(owner, "radius", Mode::Static, 1.f);
    const DataId length = builder.addValue(owner, "length", Mode::Animation, 2.f);
    const BehaviourId capsule = builder.add<bh::CapsuleCollision>(owner, [&](bh::CapsuleCollision& c) {
        c.radius = radius;
        c.length = length;
    });
    const auto result = collision::getCollisionShapeStorageAndCache(topology, statics, frames.at(0), manager, 0.05f);
    const auto& shape = std::get<collision::CollisionShapeCache::Capsule>(result.cache.objects.at(owner).at(capsule));
    EXPECT_TRUE(shape.scale.isApprox(Eigen::Vector3f(2.f, 4.f, 3.f)));
    EXPECT_FLOAT_EQ(shape.radius, 1.f);
    EXPECT_FLOAT_EQ(shape.length, 2.f);
    EXPECT_EQ(result.storage.shapes.count(owner), 1u);
}

TEST_F(ModelFixture, MeshCollidersReadTheirAssets) {
    const ObjectId hull = addMeshCollider<bh::ConvexMeshCollision>(addTetrahedron(manager));
    const ObjectId kinematic = addMeshCollider<bh::KinematicMeshCollision>(addTetrahedron(manager));
    const auto storage = build();
    EXPECT_EQ(storage.shapes.count(hull), 1u);
    EXPECT_EQ(storage.shapes.count(kinematic), 1u);
}

TEST(MeshColliders, RefuseWhatIsNoSoundMesh) {
    using MakeAsset = std::function<AssetId(assets::AssetsManager&)>;
    const MakeAsset texture = [](assets::AssetsManager& m) { return m.add(std::make_shared<assets::Texture>()); };
    const MakeAsset badMesh = [](assets::AssetsManager& m) { return addTetrahedron(m, true); };
    const MakeAsset missing = [](assets::AssetsManager&) { return AssetId(Guid::generateGuid()); };
    for (bool convex : {true, false}) {
        SCOPED_TRACE(convex ? "convex" : "kinematic");
        const auto build = [convex](const MakeAsset& make) {
            model::Topology topology;
            model::Data_value_storage statics;
            model::Animation_frames frames(1);
            SceneBuilder b(topology, statics, frames);
            assets::AssetsManager manager;
            const AssetId id = make(manager);
            const ObjectId owner = b.addObject("owner");
            if (convex)
                b.add<bh::ConvexMeshCollision>(owner, [&](bh::ConvexMeshCollision& c) { c.mesh = id; });
            else
                b.add<bh::KinematicMeshCollision>(owner, [&](bh::KinematicMeshCollision& c) { c.mesh = id; });
            collision::getCollisionShapeStorage(topology, statics, frames.at(0), manager, 1.f);
        };
        EXPECT_THROW(build(texture), std::bad_cast);
        EXPECT_THROW(build(badMesh), common::ZvkException);
        EXPECT_THROW(build(missing), common::ZvkException);
    }
}

TEST_F(ModelFixture, UpdateRebuildsChangedObjectsOnly) {
    const ObjectId a = builder.addObject("a");
    const ObjectId b = builder.addObject("b");
    builder.addBox(a, Eigen::Vector3f::Ones());
    const DataId sizeOfB = builder.addValue(b, "size b", Mode::Animation, Eigen::Vector3f(1.f, 1.f, 1.f));
    builder.add<bh::BoxCollision>(b, [&](bh::BoxCollision& box) { box.size = sizeOfB; });
    auto both = collision::getCollisionShapeStorageAndCache(topology, statics, frames.at(0), manager, 0.5f);
    const auto shapeOfA = both.storage.shapes.at(a);
    const auto shapeOfB = both.storage.shapes.at(b);
    builder.setFrameValue(sizeOfB, 0, Eigen::Vector3f(1.f, 1.002f, 1.f));
    collision::updateCollisionShapeStorageAndCache(both, topology, statics, frames.at(0), manager);
    EXPECT_EQ(both.storage.shapes.at(a), shapeOfA);
    EXPECT_NE(both.storage.shapes.at(b), shapeOfB);
    EXPECT_FLOAT_EQ(both.storage.scale, 0.5f);
}

TEST_F(ModelFixture, MainPointsOfRigidBodies) {
    const ObjectId bodyOwner = builder.addObject("body");
    const BehaviourId body = builder.addRigidBody(bodyOwner);
    const BehaviourId other = builder.addRigidBody(builder.addObject("other"));
    const BehaviourId pointless = builder.addRigidBody(builder.addObject("pointless"));
    // A chain of points: the topmost Point ancestor within the set is the main point.
    const ObjectId top = builder.addAttractionPoint(body);
    const ObjectId below = builder.addAttractionPoint(body, top);
    const ObjectId joint = builder.addConnection(body, other);
    builder.addConnection(body, other, false);

    const auto points = rb_to_point::getMapRbPoints(topology, statics);
    EXPECT_EQ(points.at(body), (rb_to_point::PointSet{top, below, joint}));
    EXPECT_EQ(points.at(other), (rb_to_point::PointSet{joint}));
    EXPECT_EQ(points.count(pointless), 0u);

    EXPECT_EQ(rb_to_point::findMainPoint({top, below}, topology), top);
    EXPECT_EQ(rb_to_point::findMainPoint({below}, topology), below);
    EXPECT_EQ(rb_to_point::getMapRbToMainPoint(topology, statics).at(other), joint);
    EXPECT_FALSE(rb_to_point::findMainPointOf(pointless, points, topology).has_value());
    EXPECT_THROW(rb_to_point::findMainPoint({}, topology), common::ZvkException);
}

}  // namespace
}  // namespace collision_scene_test
