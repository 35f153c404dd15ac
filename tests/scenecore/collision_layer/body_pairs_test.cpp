#include "domain/scene/collision/queries/body_pairs.h"

#include <map>

#include "collision_test_support.h"
#include "domain/scene/collision/queries/posing.h"

namespace {

// Unit boxes (half extent 0.5 scene units) at given positions, with a scale of 0.05 physics units per scene unit.
struct Scene {
    float k = 0.05f;
    collision::CollisionShapeStorage storage;
    std::map<ObjectId, Vector3f> positions;
    std::set<ObjectId> rigid;

    ObjectId add(const Vector3f& position, bool isRigid) {
        const ObjectId id = newId();
        storage.shapes[id] =
            layer::Shape::makeCompound({{layer::Shape::makeBox(Vector3f::Constant(0.5f * k), 0.01f * k),
                                         Vector3f::Zero(), Quaternionf::Identity()}});
        positions[id] = position;
        if (isRigid) rigid.insert(id);
        return id;
    }
    collision::PosedShapes pose() const {
        return collision::poseStorage(storage, [this](const ObjectId& id) {
            return math::OrthogonalTransform{positions.at(id), Quaternionf::Identity()};
        });
    }
    collision::HasRigidBody hasRigidBody() const {
        return [this](const ObjectId& id) { return rigid.count(id) > 0; };
    }
};

}  // namespace

TEST(Posing, FilterModesAndBodyIds) {
    Scene scene;
    scene.storage.scale = scene.k;
    const ObjectId a = scene.add({0, 1, 0}, false);
    const ObjectId b = scene.add({3, 1, 0}, false);
    const collision::PoseOf pose = [&](const ObjectId& id) {
        return math::OrthogonalTransform{scene.positions.at(id), Quaternionf::Identity()};
    };
    collision::ObjectFilter only;
    only.mode = 0;
    EXPECT_TRUE(collision::poseStorage(scene.storage, only, pose).empty());
    only.objects = {b};
    const auto posedB = collision::poseStorage(scene.storage, only, pose);
    ASSERT_EQ(posedB.size(), 1u);
    EXPECT_EQ(posedB.at(b).body, 0u);
    EXPECT_TRUE(posedB.at(b).com_position.isApprox(scene.k * Vector3f(3, 1, 0)));
    collision::ObjectFilter except;
    except.mode = 1;
    EXPECT_EQ(collision::poseStorage(scene.storage, except, pose).size(), 2u);
    except.objects = {a};
    EXPECT_EQ(collision::poseStorage(scene.storage, except, pose).count(a), 0u);
    collision::ObjectFilter all;
    all.mode = 2;
    all.objects = {a};
    EXPECT_EQ(collision::poseStorage(scene.storage, all, pose).size(), 2u);

    // The centre of mass of an off-centre shape follows the pose's rotation.
    collision::CollisionShapeStorage offset;
    offset.scale = 1.0f;
    offset.shapes[a] =
        layer::Shape::makeCompound({{layer::Shape::makeSphere(0.5f), Vector3f(1, 0, 0), Quaternionf::Identity()}});
    const Quaternionf quarter(Eigen::AngleAxisf(static_cast<float>(M_PI / 2), Vector3f::UnitY()));
    const auto posed = collision::poseStorage(offset, [&](const ObjectId&) {
        return math::OrthogonalTransform{Vector3f(0, 2, 0), quarter};
    });
    EXPECT_TRUE(posed.at(a).com_position.isApprox(Vector3f(0, 2, -1), 1e-5f));
}

TEST(BodyPairs, ParticipantsRoles) {
    Scene scene;
    const ObjectId r1 = scene.add({0, 0, 0}, true);
    const ObjectId r2 = scene.add({5, 0, 0}, true);
    const ObjectId noPoints = scene.add({9, 0, 0}, true);
    const ObjectId collider = scene.add({0, 5, 0}, false);
    const ObjectId point1 = newId();
    const ObjectId point2 = newId();
    const std::vector<collision::RigidBodyEntry> bodies{
        {r1, point1}, {r2, point2}, {noPoints, std::nullopt}, {newId(), newId()}};

    const collision::CollisionParticipants everyone({}, scene.storage, bodies, {});
    EXPECT_EQ(everyone.active_bodies.size(), 2u);
    EXPECT_TRUE(everyone.passive_bodies.empty());
    EXPECT_EQ(everyone.active_bodies.at(r1), 0u);
    EXPECT_EQ(everyone.active_bodies.at(r2), 1u);
    // Without points a rigid body is a plain collider of the storage.
    EXPECT_EQ(everyone.collider_bodies.size(), 2u);
    EXPECT_TRUE(everyone.collider_bodies.count(collider));
    EXPECT_EQ(everyone.floor_body, 4u);

    const collision::CollisionParticipants selected({point2}, scene.storage, bodies, {});
    EXPECT_EQ(selected.active_bodies.count(r2), 1u);
    EXPECT_EQ(selected.passive_bodies.count(r1), 1u);
    EXPECT_EQ(selected.getFloorTransformedShape().body, selected.floor_body);
}

TEST(BodyPairs, FilterDecidesWhichPairsCollide) {
    Scene scene;
    // r1 and r2 overlap; r3 overlaps r2; c1 and c2 overlap each other and r3; r1 sinks into the floor.
    const ObjectId r1 = scene.add({0, 0.4f, 0}, true);
    const ObjectId r2 = scene.add({0.9f, 0.6f, 0}, true);
    const ObjectId r3 = scene.add({1.8f, 0.6f, 0}, true);
    const ObjectId c1 = scene.add({2.7f, 0.6f, 0}, false);
    const ObjectId c2 = scene.add({3.6f, 0.6f, 0}, false);
    scene.storage.scale = scene.k;
    const std::vector<collision::RigidBodyEntry> bodies{{r1, newId()}, {r2, newId()}, {r3, newId()}};
    const auto posedFor = [&](const collision::CollisionParticipants& p) {
        auto posed = scene.pose();
        for (auto& [id, shape] : posed) {
            for (const auto* map : {&p.active_bodies, &p.passive_bodies, &p.collider_bodies})
                if (map->count(id)) shape.body = map->at(id);
        }
        return posed;
    };
    const auto pairs = [](const std::vector<collision::CollisionManifold>& manifolds) {
        std::set<std::set<ObjectId>> out;
        for (const auto& m : manifolds) out.insert({m.object1, m.object2});
        return out;
    };

    // All active: every overlapping pair, and r1 with the floor.
    const collision::CollisionParticipants all({}, scene.storage, bodies, {});
    auto manifolds = collision::getBodiesCollisionWithAll(posedFor(all), all, {}, scene.hasRigidBody(), scene.k);
    EXPECT_EQ(pairs(manifolds),
              (std::set<std::set<ObjectId>>{{r1, r2}, {r2, r3}, {r3, c1}, {c1, c2}, {r1, ObjectId()}}));
    for (const auto& m : manifolds)
        if (m.object2.isNull()) {
            EXPECT_EQ(m.object1, r1);
            EXPECT_TRUE(m.normal.isApprox(Eigen::Vector3d::UnitY(), 1e-4));
            EXPECT_NEAR(m.depth, 0.1, 1e-3);
        }

    // A connection, an ignore list, and a selection that makes r3 passive.
    const collision::CollisionParticipants some({bodies[0].main_point.value(), bodies[1].main_point.value()},
                                                scene.storage, bodies, {{r1, r2}});
    const collision::IgnoredObjectsOf ignored = [&](const ObjectId& id) {
        return id == c2 ? std::vector<ObjectId>{c1} : std::vector<ObjectId>{};
    };
    manifolds = collision::getBodiesCollisionWithAll(posedFor(some), some, ignored, scene.hasRigidBody(), scene.k);
    EXPECT_EQ(pairs(manifolds), (std::set<std::set<ObjectId>>{{r2, r3}, {r1, ObjectId()}}));
    for (const auto& m : manifolds)
        if (m.object2 == r2 || m.object1 == r2) {
            // The rigid body named first moves out along the normal.
            const Eigen::Vector3d away = m.object1 == r3 ? Eigen::Vector3d(1, 0, 0) : Eigen::Vector3d(-1, 0, 0);
            EXPECT_GT(m.normal.dot(away), 0.9);
        }

    // Rigid bodies against plain colliders only.
    manifolds = collision::getBodiesCollisionWithOthers(scene.pose(), scene.hasRigidBody(), scene.k);
    EXPECT_EQ(pairs(manifolds), (std::set<std::set<ObjectId>>{{r3, c1}}));
    ASSERT_EQ(manifolds.size(), 1u);
    EXPECT_EQ(manifolds[0].object1, r3);
    EXPECT_TRUE(manifolds[0].normal.isApprox(-Eigen::Vector3d::UnitX(), 1e-3));

    EXPECT_TRUE(collision::getBodiesCollisionWithAll(
                    {},
                    collision::CollisionParticipants({}, {}, std::vector<collision::RigidBodyEntry>{},
                                                     collision::Connections{}),
                    {}, scene.hasRigidBody(), scene.k)
                    .empty());
}

TEST(Posing, SimulatedRigidBodiesTakeTheirPoses) {
    Scene scene;
    scene.storage.scale = scene.k;
    const ObjectId body = scene.add({0, 1, 0}, true);
    const ObjectId other = scene.add({3, 1, 0}, false);
    const collision::BehaviourId rigidBody{Guid::generateGuid()};
    const collision::RigidBodyOf rigidBodyOf = [&](const ObjectId& id) -> std::optional<collision::BehaviourId> {
        if (id == body) return rigidBody;
        return std::nullopt;
    };
    const collision::PoseOf pose = [&](const ObjectId& id) {
        return math::OrthogonalTransform{scene.positions.at(id), Quaternionf::Identity()};
    };
    const Eigen::Quaterniond turn(Eigen::AngleAxisd(0.4, Eigen::Vector3d::UnitZ()));
    const auto posed = collision::poseStorage(scene.storage, {{9, 9, 9}, {5, 6, 7}}, {turn, turn}, {{rigidBody, 1}},
                                              rigidBodyOf, pose);
    EXPECT_TRUE(posed.at(body).com_position.isApprox(scene.k * Vector3f(5, 6, 7)));
    EXPECT_TRUE(posed.at(body).rotation.isApprox(turn.cast<float>()));
    EXPECT_TRUE(posed.at(other).com_position.isApprox(scene.k * Vector3f(3, 1, 0)));
    EXPECT_NE(posed.at(body).body, posed.at(other).body);
    EXPECT_THROW(collision::poseStorage(scene.storage, {}, {}, {{rigidBody, 0}}, rigidBodyOf, pose), std::out_of_range);
}
