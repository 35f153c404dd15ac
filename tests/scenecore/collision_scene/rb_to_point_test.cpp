// Rigid bodies and their points: the main point of a point set, the two maps and the bimap.

#include "domain/scene/frames/rb_to_point.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "domain/scene/frames/rb_to_point_bimap.h"
#include "domain/scene/model/behaviours/point.h"
#include "scenecore/collision_scene/collision_scene_builder.h"

namespace collision_scene_test {
namespace {

namespace rb_to_point = domain::scene::rb_to_point;

class RbToPoint : public ::testing::Test {
protected:
    RbToPoint() : builder(topology, statics, frames) { frames.emplace_back(); }

    ObjectId addPoint(const ObjectId& parent = {}) {
        const ObjectId point = builder.addObject("point", parent);
        builder.add<bh::Point>(point, [](bh::Point&) {});
        return point;
    }

    model::Topology topology;
    model::Data_value_storage statics;
    model::Animation_frames frames;
    SceneBuilder builder;
};

TEST_F(RbToPoint, OneAttractionPointIsTheMainPoint) {
    const BehaviourId body = builder.addRigidBody(builder.addObject("body"));
    const ObjectId point = builder.addAttractionPoint(body);
    EXPECT_EQ(rb_to_point::getMapRbToMainPoint(topology, statics).at(body), point);
    const auto bimap = rb_to_point::getBimapPointRb(topology, statics);
    ASSERT_EQ(bimap.size(), 1u);
    EXPECT_EQ(bimap.left.at(point), body);
    EXPECT_EQ(bimap.right.at(body), point);
}

TEST_F(RbToPoint, TheClimbStartsAtTheSmallestPointAndStaysInsideTheSet) {
    const ObjectId plain = builder.addObject("not a point");
    // Siblings under an object that is no Point: the smaller one is the main point.
    const ObjectId a = addPoint(plain);
    const ObjectId b = addPoint(plain);
    EXPECT_EQ(rb_to_point::findMainPoint({a, b}, topology), std::min(a, b));
    // A child and its Point parent: the parent, whichever id is smaller.
    const ObjectId child = addPoint(a);
    EXPECT_EQ(rb_to_point::findMainPoint({a, child}, topology), a);
    // The climb stops below a Point parent outside the set.
    const ObjectId grandchild = addPoint(child);
    EXPECT_EQ(rb_to_point::findMainPoint({child, grandchild}, topology), child);
    EXPECT_EQ(rb_to_point::findMainPoint({grandchild}, topology), grandchild);
}

TEST_F(RbToPoint, ConnectionPointsCountUnlessTheirTopologicalFlagIsFalse) {
    const BehaviourId first = builder.addRigidBody(builder.addObject("first"));
    const BehaviourId second = builder.addRigidBody(builder.addObject("second"));
    const BehaviourId third = builder.addRigidBody(builder.addObject("third"));
    const ObjectId unflagged = builder.addConnection(first, second);
    const ObjectId flagged = builder.addConnection(second, third, true);
    builder.addConnection(first, third, false);
    const auto points = rb_to_point::getMapRbPoints(topology, statics);
    EXPECT_EQ(points.at(first), (rb_to_point::PointSet{unflagged}));
    EXPECT_EQ(points.at(second), (rb_to_point::PointSet{unflagged, flagged}));
    EXPECT_EQ(points.at(third), (rb_to_point::PointSet{flagged}));
}

TEST_F(RbToPoint, RigidBodiesSharingAMainPointKeepTheFirstInTheBimap) {
    const BehaviourId first = builder.addRigidBody(builder.addObject("first"));
    const BehaviourId second = builder.addRigidBody(builder.addObject("second"));
    const BehaviourId lone = builder.addRigidBody(builder.addObject("lone"));
    builder.addRigidBody(builder.addObject("pointless"));
    const ObjectId shared = builder.addConnection(first, second);
    const ObjectId own = builder.addAttractionPoint(lone);

    const auto mainPoints = rb_to_point::getMapRbToMainPoint(topology, statics);
    EXPECT_EQ(mainPoints.size(), 3u);
    EXPECT_EQ(mainPoints.at(first), shared);
    EXPECT_EQ(mainPoints.at(second), shared);

    const auto points = rb_to_point::getMapRbPoints(topology, statics);
    BehaviourId firstInOrder;
    for (const auto& [body, set] : points) {
        if (body == first || body == second) {
            firstInOrder = body;
            break;
        }
    }
    const auto bimap = rb_to_point::getBimapPointRb(topology, statics);
    EXPECT_EQ(bimap.size(), 2u);
    EXPECT_EQ(bimap.left.at(shared), firstInOrder);
    EXPECT_EQ(bimap.left.at(own), lone);
    EXPECT_EQ(bimap.right.count(first) + bimap.right.count(second), 1u);
}

}  // namespace
}  // namespace collision_scene_test
