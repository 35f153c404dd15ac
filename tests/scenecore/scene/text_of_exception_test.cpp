#include "domain/scene/text_of_exception.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace {

using namespace domain::scene;
using model::Data;
namespace hu = domain::hierarchy_update;
using Cycle = rig_engine::not_a_dag::Cycle;

template <class Id>
Id newId() {
    return Id(Guid::generateGuid());
}

// A scene model with an object Arm carrying the Animation data "position" and "rotation",
// a Static data "mass", and a rig graph whose function "Aim" sits in group "Spine" of Arm.
class TextOfExceptionTest : public ::testing::Test {
protected:
    TextOfExceptionTest() {
        arm = newId<common::GenericId<model::ModelObject>>();
        box = newId<common::GenericId<model::ModelObject>>();
        topology.objects().insert({arm, "Arm", "Joint"});
        topology.objects().insert({box, "Box", "Mesh"});
        addData("position", Data::Mode::Animation);
        rotation = addData("rotation", Data::Mode::Animation);
        addData("mass", Data::Mode::Static);

        auto& graph = topology.hierarchyUpdate();
        const auto armRoot = newId<hu::GroupId>();
        const auto spine = newId<hu::GroupId>();
        graph.newGroup("Arm update", armRoot);
        graph.newGroup("Spine", spine);
        graph.objects.insert({arm, armRoot});
        graph.setNodeToGroup(graph.root_group_id, hu::NodeId(arm));
        graph.setNodeToGroup(armRoot, hu::NodeId(spine));
        aim = newId<hu::HyperedgeId>();
        graph.regular_functions.insert({"Aim", aim, "aim", true, {}});
        graph.setNodeToGroup(spine, hu::NodeId(aim));
        graph.regular_functions.insert({"Free", newId<hu::HyperedgeId>(), "free", true, {}});
        graph.setNodeToGroup(armRoot, hu::NodeId(rotation));
        graph.refreshCache();
    }

    common::GenericId<Data> addData(const std::string& name, Data::Mode mode) {
        Data data;
        data.id = newId<common::GenericId<Data>>();
        data.objectId = arm;
        data.name = name;
        data.mode = mode;
        topology.data().insert(data);
        return data.id;
    }

    template <class E>
    std::string text(const E& e) {
        return textOfException(std::make_exception_ptr(e), topology);
    }

    model::Topology topology = model::Topology();
    common::GenericId<model::ModelObject> arm, box;
    common::GenericId<Data> rotation;
    hu::HyperedgeId aim;
};

TEST_F(TextOfExceptionTest, PlainAndUnknownErrors) {
    EXPECT_EQ(textOfException(nullptr, topology), "unknown error");
    EXPECT_EQ(text(42), "unknown error");
    EXPECT_EQ(text(std::runtime_error("plain text")), "plain text");
    EXPECT_EQ(text(rig_engine::not_a_dag(Cycle{})), "The graph must be a DAG.");
}

TEST_F(TextOfExceptionTest, RootChangedAndMultiWrites) {
    using namespace interpolation;
    EXPECT_EQ(text(interpolation_root_is_changed(1, 12)), "interpolation root is changed: 'Arm.rotation'; frame: 12");
    EXPECT_EQ(text(rig_multi_write(0, {}, Data::Mode::Static)),
              "several functions write into a single data in dependency graph: 'Arm.mass'");
    EXPECT_EQ(text(interpolation_multi_write(0, 3, {0, 1})),
              "several functions write into a single data in update dependency graph: 'Arm.position'; frame: 3"
              "\nfunction: Arm->Spine->'Aim'\nfunction: ->'Free'");
    EXPECT_EQ(text(interpolation_root_is_changed(5, 1)),
              "interpolation root is changed; data::getByModeRank: rank is too large; rank=5; bucketSize=2");
}

TEST_F(TextOfExceptionTest, RelaxNotATree) {
    using interpolation::relax_not_a_tree;
    const std::string sentence = "error in rigid body dependencies; dependencies do not form a tree";
    EXPECT_EQ(text(relax_not_a_tree({})), sentence + "; cycle");
    auto body = std::make_unique<model::behaviour::RigidBody>();
    body->id = newId<common::GenericId<model::Behaviour>>();
    body->objectId = box;
    const auto bodyId = body->id;
    topology.behaviours().insert(model::detail::BehaviourPtr(std::unique_ptr<model::Behaviour>(std::move(body))));
    EXPECT_EQ(text(relax_not_a_tree(bodyId)), sentence + "; rigidBody: 'Box'");
    const auto missing = newId<common::GenericId<model::Behaviour>>();
    EXPECT_EQ(text(relax_not_a_tree(missing)),
              sentence + "; behaviour 'domain::scene::model::behaviour::RigidBody' not found; behaviourId=" +
                  to_string(missing));
}

TEST_F(TextOfExceptionTest, Cycles) {
    using namespace interpolation;
    const Cycle cycle{{0, rig_engine::not_a_dag::Data_node{1}},
                      {0, rig_engine::not_a_dag::Inter_edge{7, 2, 3}},
                      {0, rig_engine::not_a_dag::Rig_edge{0}}};
    EXPECT_EQ(text(interpolation_not_a_dag(cycle)),
              "Cycle in update dependency graph\n"
              "node    : Arm->'rotation'\n"
              "inter edge: [2, 3]\n"
              "function: Arm->Spine->'Aim'\n");
    EXPECT_EQ(text(rig_not_a_dag({{0, rig_engine::not_a_dag::Rig_edge{9}}}, Data::Mode::Animation))
                  .rfind("Cycle in data dependency graph; ", 0),
              0u);
    EXPECT_EQ(text(rig_not_a_dag({{0, rig_engine::not_a_dag::Data_node{4}}}, Data::Mode::Temporary)),
              "Cycle in data dependency graph; view_interface::at");
}

}  // namespace
