#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "domain/scene/entity3d/processor_guard.h"
#include "domain/scene/selector/selector.h"
#include "scenecore/entity/tool_processor.h"
#include "scenecore/support/scene_fixture.h"

namespace {

using namespace entity_test;
using domain::Pivot;
using domain::scene::ProcessorGuard;
using domain::scene::Scene;
using domain::scene::State;
using domain::scene::entity3d::SelectionPriority;
using Mode = domain::scene::entity3d::interfaces::ManipulationMode;

constexpr float kHalfPi = 1.57079632679f;

struct PivotFixture : ::testing::Test {
    Scene scene;
    ToolObjects tool;
    ProcessorGuard guard;

    PivotFixture() {
        // Ten animation frames, so that the current frame can leave 0.
        scene.inSession("frames", [&](scene_test::Session& s) {
            scene_test::addObject(s, "frames");
            scene_test::setFrames(s, 10);
        });
    }
    void registerTool() { guard = ProcessorGuard(scene, tool.processor(), SelectionPriority{2}); }
    void select(domain::Selector::Ids ids, Entity3d_id pivot = {}) {
        scene.getSelector().select(std::move(ids), pivot, domain::Selector::Free, domain::Selector::NewSelection, {},
                                   false);
    }
    const Pivot& pivot() { return scene.getSelector().getPivot(); }
};

void expectNear(const Eigen::Vector3f& actual, const Eigen::Vector3f& expected) {
    EXPECT_TRUE(actual.isApprox(expected, 1e-5f) || (actual - expected).norm() < 1e-5f)
        << actual.transpose() << " vs " << expected.transpose();
}

void expectSameOrientation(const Eigen::Quaternionf& actual, const Eigen::Quaternionf& expected) {
    EXPECT_NEAR(std::abs(actual.dot(expected)), 1.0f, 1e-5f)
        << actual.coeffs().transpose() << " vs " << expected.coeffs().transpose();
}

TEST_F(PivotFixture, PositionFollowsThePivotModeAndTheFrozenValue) {
    const Entity3d_id a = tool.add({.position = {1, 0, 0}, .velocity = {0, 1, 0}});
    const Entity3d_id b = tool.add({.position = {3, 0, 0}, .velocity = {0, 1, 0}});
    registerTool();
    scene.setCurrentFrame(2);
    EXPECT_EQ(pivot().position(), Eigen::Vector3f::Zero());  // nothing selected
    select({a, b});
    struct Case {
        std::uint64_t frame;
        State::Pivot mode;
        Eigen::Vector3f expected;
    };
    for (const Case& c : {Case{2, State::Pivot::Fixed, {2, 2, 0}}, Case{7, State::Pivot::Fixed, {2, 2, 0}},
                          Case{7, State::Pivot::Moving, {2, 7, 0}}, Case{0, State::Pivot::Moving, {2, 0, 0}}}) {
        expectNear(pivot().position(c.frame, c.mode), c.expected);
    }
    scene.getSelector().getPivot().frozenPosition = Eigen::Vector3f(9, 9, 9);
    expectNear(pivot().position(2, State::Pivot::Moving), {9, 9, 9});
    expectNear(pivot().position(5, State::Pivot::Fixed), {9, 9, 9});
    expectNear(pivot().position(5, State::Pivot::Moving), {2, 5, 0});
    // A pivot object gives its own position; choosing it clears the frozen values.
    select({a, b}, b);
    expectNear(pivot().position(), {3, 2, 0});
}

TEST_F(PivotFixture, ObjectsWithoutPositionAreLeftOutOfTheCentre) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Entity3d_id a = tool.add({.position = {2, 0, 0}});
    const Entity3d_id broken = tool.add({.position = {nan, 0, 0}});
    registerTool();
    ToolObjects blind;
    blind.answersPosition = false;
    const Entity3d_id noPosition = blind.add();
    ProcessorGuard blindGuard(scene, blind.processor(), SelectionPriority{2});
    select({a, broken});
    expectNear(pivot().position(), {2, 0, 0});
    select({broken});
    EXPECT_TRUE(pivot().position().array().isNaN().all());
    // An object whose processor gives no position: no position, no crash.
    select({noPosition});
    EXPECT_TRUE(pivot().position().array().isNaN().all());
    scene.getSelector().select({noPosition, a}, noPosition, domain::Selector::Free, domain::Selector::NewSelection, {},
                               false);
    expectNear(pivot().position(), {2, 0, 0});
}

TEST_F(PivotFixture, OrientationByCoordinateSystemLocksAndRotationObject) {
    const Eigen::Vector3f turned(0, 0, kHalfPi);
    const Entity3d_id free = tool.add({.angles = turned});
    const Entity3d_id locked = tool.add({.angles = turned, .rotateLocks = common::Vector3b(false, true, false)});
    const Entity3d_id other = tool.add({.angles = {kHalfPi, 0, 0}});
    registerTool();
    const Eigen::Quaternionf q = math::Rotation(turned).toQuaternion();
    const Eigen::Quaternionf identity = Eigen::Quaternionf::Identity();
    EXPECT_TRUE(pivot().rotation().isApprox(identity));  // nothing selected
    struct Case {
        Entity3d_id object;
        State::Coordinate coordinate;
        std::optional<Mode> mode;
        Eigen::Quaternionf expected;
    };
    for (bool asPivot : {false, true}) {
        for (const Case& c : {Case{free, State::Coordinate::Global, std::nullopt, identity},
                              Case{free, State::Coordinate::Global, Mode::rotate, identity},
                              Case{locked, State::Coordinate::Global, Mode::rotate, q},
                              Case{locked, State::Coordinate::Global, Mode::translate, identity},
                              Case{free, State::Coordinate::Local, std::nullopt, q}}) {
            select({c.object}, asPivot ? c.object : Entity3d_id{});
            expectSameOrientation(pivot().rotation(Pivot::Rotation{0, State::Pivot::Fixed, c.coordinate, c.mode}),
                                  c.expected);
        }
    }
    // A rotation object orients the pivot; the position stays the pivot object's.
    select({free, other}, free);
    scene.getSelector().getPivot().select_rotation(other);
    expectSameOrientation(pivot().rotation(0, State::Pivot::Fixed, State::Coordinate::Local),
                          math::Rotation(Eigen::Vector3f(kHalfPi, 0, 0)).toQuaternion());
    scene.getSelector().getPivot().frozenRotation = q;
    expectSameOrientation(pivot().rotation(0, State::Pivot::Fixed, State::Coordinate::Local), q);
}

TEST_F(PivotFixture, LocalOrientationsOfTopObjectsAverage) {
    const Entity3d_id a = tool.add({.angles = {0, 0, 0}});
    const Entity3d_id b = tool.add({.angles = {0, 0, 2 * kHalfPi}});
    registerTool();
    select({a, b});
    // Halfway: a quarter turn from each of the two.
    const Eigen::Quaternionf mean = pivot().rotation(0, State::Pivot::Fixed, State::Coordinate::Local);
    EXPECT_NEAR(mean.angularDistance(Eigen::Quaternionf::Identity()), kHalfPi, 1e-4f);
    EXPECT_NEAR(mean.angularDistance(math::Rotation(Eigen::Vector3f(0, 0, 2 * kHalfPi)).toQuaternion()), kHalfPi,
                1e-4f);
    // The same orientation with angles that give a quaternion of the other sign.
    tool.objects.at(b).angles = {0, 0, 4 * kHalfPi};
    expectSameOrientation(pivot().rotation(0, State::Pivot::Fixed, State::Coordinate::Local),
                          Eigen::Quaternionf::Identity());
}

}  // namespace

#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviours/pivot_customization.h"

namespace {

TEST(PivotCustomization, TopObjectsUseTheCustomPositionAPivotObjectItsOwn) {
    Scene scene;
    const auto objects = scene_test::buildScene(scene, 2, 3);
    scene_test::DataId custom;
    scene.inSession("customize", [&](scene_test::Session& s) {
        auto& topology = s.takeTopology();
        domain::scene::model::Data data;
        data.id = custom = scene_test::DataId(Guid::generateGuid());
        data.objectId = objects[0];
        data.name = "pivot";
        data.mode = domain::scene::model::Data::Mode::Static;
        data.type = scene_test::kVector3;
        topology.data().insert(data);
        auto& statics = s.takeStatics();
        domain::scene::model::shape_storage(topology, domain::scene::model::Data::Mode::Static, statics);
        domain::scene::model::access::data_value::set(custom, topology, statics, Eigen::Vector3f(4, 0, 0));
        auto behaviour = std::make_unique<domain::scene::model::behaviour::PivotCustomization>();
        behaviour->id = common::GenericId<domain::scene::model::Behaviour>(Guid::generateGuid());
        behaviour->objectId = objects[0];
        behaviour->position = custom;
        topology.behaviours().insert(domain::scene::model::detail::BehaviourPtr(
            std::unique_ptr<domain::scene::model::Behaviour>(std::move(behaviour))));
    });
    auto& selector = scene.getSelector();
    selector.select({objects[0], objects[1]}, {}, domain::Selector::Free, domain::Selector::NewSelection, {}, false);
    // The centre of (4, 0, 0) and the second object's own position (0, 0, 0).
    expectNear(selector.getPivot().position(), {2, 0, 0});
    selector.select({objects[0], objects[1]}, objects[0], domain::Selector::Free, domain::Selector::NewSelection, {},
                    false);
    expectNear(selector.getPivot().position(), {0, 0, 0});
}

TEST(PivotCustomization, ModelObjectsWithoutPositionDataCountAtTheOrigin) {
    Scene scene;
    const auto placed = scene_test::buildScene(scene, 1, 3)[0];
    scene_test::ObjectId bare;
    scene.inSession("bare object", [&](scene_test::Session& s) {
        // Position data, but no Transform pointing at it: the model processor answers zero.
        bare = scene_test::addObject(s, "bare");
        auto basic = std::make_unique<domain::scene::model::behaviour::Basic>();
        basic->id = common::GenericId<domain::scene::model::Behaviour>(Guid::generateGuid());
        basic->objectId = bare;
        s.takeTopology().behaviours().insert(domain::scene::model::detail::BehaviourPtr(
            std::unique_ptr<domain::scene::model::Behaviour>(std::move(basic))));
        const auto position = domain::scene::model::access::behaviour::get<domain::scene::model::behaviour::Transform>(
                                  placed, s.takeTopology())
                                  .global_position.untyped();
        for (auto& frame : s.takeAnimation(true)) {
            domain::scene::model::access::data_value::set(position, s.takeTopology(), frame, Eigen::Vector3f(4, 0, 0));
        }
    });
    ToolObjects blind;
    blind.answersPosition = false;
    const Entity3d_id noMethod = blind.add();
    ProcessorGuard blindGuard(scene, blind.processor(), SelectionPriority{2});
    auto& selector = scene.getSelector();
    const auto select = [&](domain::Selector::Ids ids, Entity3d_id pivot) {
        selector.select(std::move(ids), pivot, domain::Selector::Free, domain::Selector::NewSelection, {}, false);
    };
    // The bare object counts at the origin; the object whose owner has no position method
    // stays out.
    select({placed, bare, noMethod}, {});
    expectNear(selector.getPivot().position(), {2, 0, 0});
    select({placed, bare}, bare);
    expectNear(selector.getPivot().position(), {0, 0, 0});
    select({placed, noMethod}, noMethod);
    expectNear(selector.getPivot().position(), {4, 0, 0});
}

}  // namespace
