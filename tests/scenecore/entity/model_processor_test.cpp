#include <variant>

#include <gtest/gtest.h>

#include "domain/scene/command_manager.h"
#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/entity3d/processor.h"
#include "domain/scene/model/access/data_value.h"
#include "scenecore/support/scene_fixture.h"

namespace {

using namespace domain::scene::entity3d::interfaces;
using domain::scene::Entity3d_id;
using domain::scene::Scene;
using domain::scene::Tool_object_id;

struct ModelProcessorTest : ::testing::Test {
    Scene scene;
    std::vector<scene_test::ObjectId> objects = scene_test::buildScene(scene, 2, 3);
    const domain::scene::entity3d::Processor& p = scene.getModelProcessor();
};

TEST_F(ModelProcessorTest, NamesIdsAndHierarchyOfModelObjects) {
    const auto* naming = p.findInterface<Naming>();
    EXPECT_EQ(naming->get<Naming::objectName>()(objects[1]), "object1");
    EXPECT_EQ(naming->get<Naming::findByName>()("object0"), Entity3d_id(objects[0]));
    EXPECT_TRUE(domain::scene::is_null(naming->get<Naming::findByName>()("missing")));
    EXPECT_EQ(naming->get<Naming::allIds>()().size(), 2u);
    const auto* hierarchy = p.findInterface<Hierarchy>();
    EXPECT_TRUE(domain::scene::is_null(hierarchy->get<Hierarchy::parent>()(objects[0])));
    // Objects without a selectable value are not selectable; their policy is the default.
    const auto* selection = p.findInterface<Selection>();
    EXPECT_FALSE(selection->get<Selection::isSelectable>()(objects[0]));
    EXPECT_EQ(selection->get<Selection::customSelectionPolicy>()(objects[0]),
              domain::scene::model::CustomSelectionPolicy::Default);
    // Tool ids are not the model's.
    const Entity3d_id tool = Tool_object_id(Guid::generateGuid());
    EXPECT_FALSE(p.findInterface<Identity>()->get<Identity::contains>()(tool));
    EXPECT_THROW(naming->get<Naming::objectName>()(tool), std::bad_variant_access);
}

TEST_F(ModelProcessorTest, TransformsFollowTheAnimationAtCallTime) {
    const auto* transform = p.findInterface<Transform>();
    const auto* access = p.findInterface<Access>();
    const auto positionData = access->get<Access::dataIdToStore>()(
        objects[0], domain::scene::session::entity_access::EntityDataType::Position);
    EXPECT_FALSE(positionData.isNull());
    EXPECT_TRUE(transform->get<Transform::hasPosition>()(objects[0]));
    EXPECT_FALSE(transform->get<Transform::hasRotation>()(objects[0]));
    scene.inSession("move", [&](scene_test::Session& s) {
        auto& animation = s.takeAnimation(true);
        domain::scene::model::access::data_value::set(positionData, scene.getTopology(), animation[2],
                                                      Eigen::Vector3f(1, 2, 3));
    });
    EXPECT_EQ(transform->get<Transform::position>()(objects[0], 2), Eigen::Vector3f(1, 2, 3));
    // Frames past the end read the last frame.
    EXPECT_EQ(transform->get<Transform::position>()(objects[0], 99), Eigen::Vector3f(1, 2, 3));
    const auto* executable = p.findInterface<Executable>();
    EXPECT_EQ(executable->get<Executable::executionPolicy>()(), ExecutionPolicy::Parallel);
    EXPECT_TRUE(executable->get<Executable::isModifier>()());
}

}  // namespace

namespace {

TEST(ModelProcessorVisibility, WrittenThroughTheSessionIntoTheStatics) {
    Scene scene;
    scene_test::ObjectId object;
    scene.inSession("build", [&](scene_test::Session& s) {
        object = scene_test::addObject(s, "a");
        scene_test::setFrames(s, 2);
        auto& topology = s.takeTopology();
        domain::scene::model::Data visibility;
        visibility.id = scene_test::DataId(Guid::generateGuid());
        visibility.objectId = object;
        visibility.name = "visibility";
        visibility.mode = domain::scene::model::Data::Mode::Static;
        visibility.type = domain::scene::model::data_value_index<int>();
        topology.data().insert(visibility);
        domain::scene::model::shape_storage(topology, domain::scene::model::Data::Mode::Static, s.takeStatics());
        auto basic = std::make_unique<domain::scene::model::behaviour::Basic>();
        basic->id = common::GenericId<domain::scene::model::Behaviour>(Guid::generateGuid());
        basic->objectId = object;
        basic->visibility = visibility.id;
        topology.behaviours().insert(domain::scene::model::detail::BehaviourPtr(
            std::unique_ptr<domain::scene::model::Behaviour>(std::move(basic))));
    });
    const auto* v = scene.getModelProcessor().findInterface<Visibility>();
    EXPECT_EQ(v->get<Visibility::visibility>()(object, 0), domain::scene::model::ObjectVisibility::Invisible);
    scene.inSession("hide", [&](scene_test::Session& s) {
        v->get<Visibility::setVisibility>()(object, domain::scene::model::ObjectVisibility::Hidden, 0, s);
    });
    EXPECT_EQ(v->get<Visibility::visibility>()(object, 1), domain::scene::model::ObjectVisibility::Hidden);
    scene.getCommandManager().undo();
    EXPECT_EQ(v->get<Visibility::visibility>()(object, 1), domain::scene::model::ObjectVisibility::Invisible);
}

}  // namespace
