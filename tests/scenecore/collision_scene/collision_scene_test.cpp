#include <algorithm>
#include <set>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/message_handling/accumulating_message_handler.h"
#include "common/zvk_exception.h"
#include "domain/scene/collision/collision.h"
#include "domain/scene/collision/shape_storage_builder.h"
#include "scenecore/collision_scene/collision_scene_builder.h"
#include "scenecore/support/scene_fixture.h"

namespace collision_scene_test {
namespace {

namespace collision = domain::scene::collision;
using domain::scene::Scene;
using domain::scene::session::Session;
using Mode = model::Data::Mode;

// Physics units per scene unit; at the viewport's 0.05 the rounding of unit boxes takes half their size.
constexpr float kScale = 1.f;

// A crate (a static prop), two rigid bodies joined by a connection standing on the floor, a rigid body
// without points, a stone leaning on one body and an inactive box.
class CollisionSceneTest : public ::testing::Test {
protected:
    CollisionSceneTest() {
        scene.inSession("Frames", [&](Session& s) { scene_test::setFrames(s, 2); });
        scene.inSession("Build", [&](Session& s) {
            SceneBuilder b(s.takeTopology(), s.takeStatics(), s.takeAnimation(true));
            crate = b.addPlaced("crate", {3.f, 0.5f, 0.f}, Mode::Static);
            b.addBox(crate, Eigen::Vector3f::Ones());
            b.addMaterial(crate, 7);
            body = b.addPlaced("body", {0.f, 0.4f, 0.f}, Mode::Animation, &bodyPosition);
            b.addBox(body, Eigen::Vector3f::Ones());
            bodyRb = b.addRigidBody(body);
            bodyPoint = b.addAttractionPoint(bodyRb);
            partner = b.addPlaced("partner", {0.9f, 0.4f, 0.f}, Mode::Static);
            b.addBox(partner, Eigen::Vector3f::Ones());
            partnerRb = b.addRigidBody(partner);
            partnerPoint = b.addAttractionPoint(partnerRb);
            // Under partner's point, so that partner's main point is that point whatever the ids.
            b.addConnection(bodyRb, partnerRb, {}, partnerPoint);
            loose = b.addPlaced("loose", {-3.f, 0.4f, 0.f}, Mode::Static);
            b.addBox(loose, Eigen::Vector3f::Ones());
            b.addRigidBody(loose);
            stone = b.addPlaced("stone", {1.8f, 1.3f, 0.f}, Mode::Static);
            b.addBox(stone, Eigen::Vector3f::Ones());
            ghost = b.addPlaced("ghost", {6.f, 0.5f, 0.f}, Mode::Static);
            b.addBox(ghost, Eigen::Vector3f::Ones(), false);
        });
        scene.inSession("Motion", [&](Session& s) {
            SceneBuilder b(s.takeTopology(), s.takeStatics(), s.takeAnimation(true));
            b.setFrameValue(bodyPosition, 1, Eigen::Vector3f(0.f, 5.f, 0.f));
        });
        storage = collision::getCollisionShapeStorage(scene, kScale);
    }

    const model::Data_value_storage& frame(std::size_t f) const { return scene.get_animation().at(f); }

    std::vector<collision::CollisionManifold> bodyPairs(const std::set<ObjectId>& objects) const {
        const collision::CollisionParticipants participants(objects, storage, scene.getTopology(), scene.getStatics());
        const auto posed =
            collision::poseParticipants(storage, participants, scene.getTopology(), scene.getStatics(), frame(0));
        return collision::getBodiesCollisionWithAll(scene.getTopology(), posed, participants, storage.scale);
    }

    Scene scene;
    ObjectId crate, body, partner, loose, stone, ghost, bodyPoint, partnerPoint;
    BehaviourId bodyRb, partnerRb;
    DataId bodyPosition;
    collision::CollisionShapeStorage storage;
};

// (first object, second object) of each manifold, sorted.
std::vector<std::pair<ObjectId, ObjectId>> pairsOf(const std::vector<collision::CollisionManifold>& manifolds) {
    std::vector<std::pair<ObjectId, ObjectId>> pairs;
    for (const auto& m : manifolds) pairs.emplace_back(m.object1, m.object2);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST_F(CollisionSceneTest, StorageHoldsObjectsWithActiveShapes) {
    std::set<ObjectId> objects;
    for (const auto& entry : storage.shapes) objects.insert(entry.first);
    EXPECT_EQ(objects, (std::set<ObjectId>{crate, body, partner, loose, stone}));
    EXPECT_FLOAT_EQ(storage.scale, kScale);
}

TEST_F(CollisionSceneTest, StorageOfASceneTakesTheFirstFrame) {
    ObjectId post;
    scene.inSession("Post", [&](Session& s) {
        SceneBuilder b(s.takeTopology(), s.takeStatics(), s.takeAnimation(true));
        post = b.addPlaced("post", {-6.f, 0.f, 0.f}, Mode::Static);
        const DataId size = b.addValue(post, "post size", Mode::Animation, Eigen::Vector3f(1.f, 4.f, 1.f));
        b.add<bh::BoxCollision>(post, [&](bh::BoxCollision& box) { box.size = size; });
        b.setFrameValue(size, 1, Eigen::Vector3f(1.f, 8.f, 1.f));
    });
    scene.setCurrentFrame(1);
    const auto fresh = collision::getCollisionShapeStorage(scene, kScale);
    const auto hit = collision::castRay(fresh, scene, 1, {-6.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f, false, {});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object_id, post);
    EXPECT_NEAR(hit->distance, 8.f, 1e-3);
}

TEST_F(CollisionSceneTest, RigidBodiesPlacedBySimulation) {
    const std::vector<Eigen::Vector3d> positions = {{0.0, 5.0, 0.0}};
    const std::vector<Eigen::Quaterniond> rotations = {Eigen::Quaterniond::Identity()};
    const auto posed = collision::getObjectsToTransformedShape(storage, scene.getTopology(), scene.getStatics(),
                                                               frame(0), positions, rotations, {{partnerRb, 0}});
    EXPECT_EQ(posed.size(), storage.shapes.size());
    const auto hit =
        collision::castRayAgainstPosed(posed, storage.scale, {0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f, false, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object_id, partner);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3);
    EXPECT_THROW(collision::getObjectsToTransformedShape(storage, scene.getTopology(), scene.getStatics(), frame(0),
                                                         positions, rotations, {{partnerRb, 1}}),
                 std::out_of_range);
}

TEST_F(CollisionSceneTest, RayCastsDoNotDependOnTheScale) {
    const auto viewport = collision::getCollisionShapeStorage(scene, 0.05f);
    const Eigen::Vector3f origin(3.f, 10.f, 0.f);
    const auto hit = collision::castRay(viewport, scene, 0, origin, {0.f, -2.f, 0.f}, 20.f, false, {});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object_id, crate);
    EXPECT_NEAR(hit->distance, 9.f, 1e-3);
}

TEST_F(CollisionSceneTest, RayCasts) {
    const Eigen::Vector3f down(0.f, -1.f, 0.f);
    const collision::ObjectFilter all;
    collision::ObjectFilter withoutCrate;
    withoutCrate.mode = 1;
    withoutCrate.objects = {crate};
    struct Case {
        const char* name;
        Eigen::Vector3f origin;
        std::uint64_t frame;
        collision::ObjectFilter filter;
        ObjectId object;
        float distance;
    };
    const std::vector<Case> cases = {
        // The crate's placement is static data.
        {"static prop", {3.f, 10.f, 0.f}, 0, all, crate, 9.f},
        {"excluded prop", {3.f, 10.f, 0.f}, 0, withoutCrate, ObjectId(), 10.f},
        {"animated body", {0.f, 10.f, 0.f}, 0, all, body, 9.1f},
        {"animated body, later frame", {0.f, 10.f, 0.f}, 1, all, body, 4.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = collision::castRay(storage, scene, c.frame, c.origin, down, 20.f, false, c.filter);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object_id, c.object);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3);
        EXPECT_TRUE(hit->position.isApprox(c.origin + c.distance * down, 1e-3f));
        EXPECT_TRUE(hit->normal.isApprox(Eigen::Vector3f::UnitY(), 1e-3f));
    }
    EXPECT_THROW(collision::castRay(storage, scene, 2, {0.f, 10.f, 0.f}, down, 20.f, false, all), std::out_of_range);
}

TEST_F(CollisionSceneTest, PointQueries) {
    collision::ObjectFilter noFloor;
    noFloor.with_floor = false;
    collision::CollisionInfoForObject info;
    ASSERT_TRUE(collision::getFirstCollisionWithPoint(info, storage, scene.getTopology(), scene.getStatics(), frame(0),
                                                      {3.f, 0.9f, 0.f}, 0.05f, noFloor));
    EXPECT_EQ(info.object, crate);
    EXPECT_EQ(info.collision_type, 7);
    EXPECT_GT(info.depth, 0.0);
    EXPECT_TRUE(info.normal.isApprox(Eigen::Vector3d::UnitY(), 1e-3));

    info = {};
    ASSERT_TRUE(collision::getMinDistanceToPoint(info, storage, scene.getTopology(), scene.getStatics(), frame(0),
                                                 {3.f, 1.2f, 0.f}, 0.1f, noFloor, 100.f * kScale));
    EXPECT_EQ(info.object, crate);
    EXPECT_NEAR(info.depth, -0.1, 2e-3);
    EXPECT_TRUE(info.position.isApprox(Eigen::Vector3d(3.0, 1.0, 0.0), 2e-3));

    info = {};
    ASSERT_TRUE(collision::getFirstCollisionWithPoint(info, storage, scene.getTopology(), scene.getStatics(), frame(0),
                                                      {3.f, 0.5f, 0.f}, 1.f, collision::ObjectFilter{}));
    EXPECT_FALSE(info.object.has_value());
    EXPECT_NEAR(info.depth, 0.5, 1e-6);
}

TEST_F(CollisionSceneTest, AllCollisionsOfAnObject) {
    const auto touching = collision::getAllCollisionForObject(storage, body, {partner, crate, body}, scene, 0);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0].object, partner);
    EXPECT_TRUE(collision::getAllCollisionForObject(storage, body, {}, scene, 0).empty());
    EXPECT_TRUE(collision::getAllCollisionForObject(storage, body, {partner}, scene, 1).empty());
    EXPECT_THROW(collision::getAllCollisionForObject(storage, ghost, {partner}, scene, 0), std::out_of_range);
}

TEST_F(CollisionSceneTest, ParticipantsLeaveOutRigidBodiesWithoutPoints) {
    const collision::CollisionParticipants participants({}, storage, scene.getTopology(), scene.getStatics());
    EXPECT_EQ(participants.active_bodies.size(), 2u);
    EXPECT_TRUE(participants.active_bodies.count(body) && participants.active_bodies.count(partner));
    EXPECT_TRUE(participants.passive_bodies.empty());
    // Without points it cannot be selected, so it stays a plain collider.
    EXPECT_TRUE(participants.collider_bodies.count(loose));
    EXPECT_EQ(participants.floor_body, 5u);
    EXPECT_EQ(participants.connections, (collision::Connections{{body, partner}}));
}

TEST_F(CollisionSceneTest, RigidBodyWithoutPointsIsNamedOnceInTheEventLog) {
    common::AccumulatingMessageHandler log;
    scene.setEventLog(&log);
    // A second rigid body on the same object must not repeat the warning.
    scene.inSession("Second body", [&](Session& s) {
        SceneBuilder b(s.takeTopology(), s.takeStatics(), s.takeAnimation(true));
        b.addRigidBody(loose);
    });
    const collision::CollisionParticipants participants({}, storage, scene);
    EXPECT_TRUE(participants.collider_bodies.count(loose));
    const auto messages = log.messages();
    ASSERT_EQ(messages.size(), 1u) << log.composedMessages();
    EXPECT_EQ(messages[0].second.level, common::IMessageHandler::Level::Warning);
    EXPECT_THAT(messages[0].first, ::testing::HasSubstr("\"loose\""));
    EXPECT_THAT(messages[0].first, ::testing::HasSubstr(fmt::format("{}", loose)));
    scene.setEventLog(nullptr);
}

TEST_F(CollisionSceneTest, BodyPairsOnTheFloor) {
    // Both bodies sink 0.1 into the floor; their own overlap is a connection's and the stone leans on partner.
    EXPECT_THAT(pairsOf(bodyPairs({})), ::testing::UnorderedElementsAre(
                                            std::pair(body, ObjectId()), std::pair(partner, ObjectId()),
                                            ::testing::AnyOf(std::pair(partner, stone), std::pair(stone, partner))));
    // With partner's point selected body is passive: no floor test for it.
    EXPECT_THAT(
        pairsOf(bodyPairs({partnerPoint})),
        ::testing::UnorderedElementsAre(std::pair(partner, ObjectId()),
                                        ::testing::AnyOf(std::pair(partner, stone), std::pair(stone, partner))));
    for (const auto& m : bodyPairs({})) {
        if (m.object2.isNull()) {
            EXPECT_TRUE(m.normal.isApprox(Eigen::Vector3d::UnitY(), 1e-3));
            EXPECT_NEAR(m.depth, 0.1, 1e-3);
        }
    }
}

TEST_F(CollisionSceneTest, BodiesAgainstOthersOnly) {
    const auto posed = collision::getObjectsToTransformedShape(storage, scene.getTopology(), scene.getStatics(),
                                                               frame(0), collision::ObjectFilter{});
    const auto manifolds = collision::getBodiesCollisionWithOthers(scene.getTopology(), posed, storage.scale);
    ASSERT_EQ(manifolds.size(), 1u);
    // The rigid body is named first: the normal is its way out.
    EXPECT_EQ(manifolds[0].object1, partner);
    EXPECT_EQ(manifolds[0].object2, stone);
}

TEST_F(CollisionSceneTest, IgnoreListsOfCollisionMaterials) {
    scene.inSession("Material", [&](Session& s) {
        SceneBuilder b(s.takeTopology(), s.takeStatics(), s.takeAnimation(true));
        b.addMaterial(partner, 0, {stone});
    });
    EXPECT_THAT(pairsOf(bodyPairs({})),
                ::testing::UnorderedElementsAre(std::pair(body, ObjectId()), std::pair(partner, ObjectId())));
}

}  // namespace
}  // namespace collision_scene_test
