// A rig whose functions never form a loop at any one frame, but do through the values that
// interpolation carries between frames: the session that builds it fails at its reload, the
// user reads the loop in the event log, and the scene stays as it was.

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/message_handling/i_message_handler.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "scenecore/support/scene_fixture.h"
#include "scenecore/support/scene_state.h"

namespace {

using namespace scene_test;
namespace hu = domain::hierarchy_update;
namespace layers = domain::scene::layers;
using domain::scene::SceneDataEditor;
using domain::scene::SceneModelEditor;

struct RecordingLog : common::IMessageHandler {
    std::vector<std::pair<std::string, Level>> entries;
    void process(const std::string& text, Level level, const std::string&, bool) override {
        entries.emplace_back(text, level);
    }
};

// Objects "Arm" and "Hand", each on a layer of its own, with float Animation data "a" (Arm)
// and "b" (Hand); every interval STEP and global. Arm is keyed at 0, 10 and 20, its key at 10
// local; Hand at 0, 5 and 20, its key at 5 local.
class CycleAcrossFrames : public ::testing::Test {
protected:
    CycleAcrossFrames() {
        const Guid armLayer = Guid::generateGuid(), handLayer = Guid::generateGuid();
        scene.inSession("Setup", [&](Session& s) {
            auto& tree = s.takeLayers(true);
            tree = layers::Layers();
            tree.root_id = Guid::generateGuid();
            layers::Folder root;
            root.header.id = tree.root_id;
            for (const Guid& id : {armLayer, handLayer}) root.insertChild(id, std::nullopt);
            tree.folders.emplace(tree.root_id, std::move(root));
            const auto addLayer = [&](const Guid& id, std::vector<layers::Frame> keys, layers::Frame local) {
                layers::Layer layer;
                layer.header.id = id;
                layer.header.parent = tree.root_id;
                layer.header.name = "Layer";
                for (const auto frame : keys) layer.sections[frame];
                layer.sections[local].key.common.ik_fk = domain::LayerFrame::IKFKType::LOCAL;
                tree.layers.insert(std::move(layer));
            };
            addLayer(armLayer, {0, 10, 20}, 10);
            addLayer(handLayer, {0, 5, 20}, 5);
        });
        scene.inSession("Objects", [&](Session& s) {
            const auto root = scene.getTopology().hierarchyUpdate().root_group_id;
            SceneModelEditor(s).addObject("Arm", root, arm);
            SceneModelEditor(s).addObject("Hand", root, hand);
            SceneModelEditor(s).moveObjectsToLayer({arm}, armLayer);
            SceneModelEditor(s).moveObjectsToLayer({hand}, handLayer);
            SceneDataEditor(s).addData(arm, "a", Data::Mode::Animation, 1.f, a);
            SceneDataEditor(s).addData(hand, "b", Data::Mode::Animation, 2.f, b);
        });
    }

    // In the update group of owner: a float copy from one data to the other, active where
    // owner's layer is local.
    static void copyWhereLocal(hu::HierarchyUpdate& rig, const ObjectId& owner, const std::string& name,
                               const DataId& from, const DataId& to) {
        const hu::GroupId group = rig.objectById(owner).rootGroupId;
        const auto& copyType = domain::scene::rig_node::Factory::instance().at("CopyFloat");
        hu::RegularFunction f(name, hu::HyperedgeId(Guid::generateGuid()), "CopyFloat");
        f.input = copyType.input_tree;
        f.output = copyType.output_tree;
        rig.regular_functions.insert(f);
        rig.setNodeToGroup(group, f.hyperedge_id);
        const auto& localType = domain::setting_node::Factory::instance().at("Copy").description;
        hu::SettingFunction local;
        local.id = Guid::generateGuid();
        local.name = name + " where local";
        local.function_name = "Copy";
        local.inputs = localType.inputs;
        local.outputs = localType.outputs;
        local.output_ids = {Guid::generateGuid()};
        rig.setting_functions.insert(local);
        const hu::SettingFunctionId localId(local.id);
        rig.setNodeToGroup(group, localId);
        rig.addConnections({
            {hu::RegularDataAttributeId{from}, hu::RegularFunctionAttributeId{f.hyperedge_id, "in"}},
            {hu::RegularFunctionAttributeId{f.hyperedge_id, "result"}, hu::RegularDataAttributeId{to}},
            {hu::ExternalPropertyAttributeId{{group.guid()}, hu::ExternalProperty::IsForwardKinematics},
             hu::SettingFunctionAttributeId{localId, 0, 0}},
            {hu::SettingFunctionAttributeId{localId, 0, 0}, hu::ActivityAttributeId{f.hyperedge_id}},
        });
    }

    Scene scene;
    ObjectId arm{Guid::generateGuid()}, hand{Guid::generateGuid()};
    DataId a{Guid::generateGuid()}, b{Guid::generateGuid()};
};

// "toHand" (a to b) runs only at frame 5, "toArm" (b to a) only at frame 10. Between Arm's
// keys 0 and 10 interpolation writes a at 5 from a at 10, between Hand's keys 5 and 20 it
// writes b at 10 from b at 5: a(5) -> toHand -> b(5) -> b(10) -> toArm -> a(10) -> a(5).
TEST_F(CycleAcrossFrames, RefusedAtReloadWithTheLoopInTheEventLog) {
    RecordingLog log;
    scene.setEventLog(&log);
    const auto before = SceneState::capture(scene);
    EXPECT_FALSE(scene.inSession("Rig", [&](Session& s) {
        auto& rig = s.takeTopology().hierarchyUpdate();
        copyWhereLocal(rig, hand, "toHand", a, b);
        copyWhereLocal(rig, arm, "toArm", b, a);
    }));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].second, common::IMessageHandler::Level::Error);
    EXPECT_EQ(log.entries[0].first,
              "Cycle in update dependency graph\n"
              "node    : Arm->'a'\n"
              "function: Hand->'toHand'\n"
              "node    : Hand->'b'\n"
              "inter edge: [5, 20]\n"
              "node    : Hand->'b'\n"
              "function: Arm->'toArm'\n"
              "node    : Arm->'a'\n"
              "inter edge: [0, 10]\n"
              "node    : Arm->'a'\n");
    EXPECT_PRED_FORMAT2(sameState, before, SceneState::capture(scene));
}

// Without Hand's local key "toHand" never runs and nothing loops: "toArm" copies b into a at
// frame 10 only, and the interval after Arm's key at 10 holds that copied value.
TEST_F(CycleAcrossFrames, WithoutTheSecondLocalKeyTheRigRuns) {
    ASSERT_TRUE(scene.inSession("Rig", [&](Session& s) {
        for (auto& [id, layer] : s.takeLayers(true).layers.layerById) {
            if (layer.sections.count(5) != 0) {
                layer.sections[5].key.common.ik_fk = domain::LayerFrame::IKFKType::GLOBAL;
            }
        }
        auto& rig = s.takeTopology().hierarchyUpdate();
        std::get<kFloat>(s.takeAnimation(true)[5])[rankOf(scene, hand, "b")] = 7.f;
        copyWhereLocal(rig, hand, "toHand", a, b);
        copyWhereLocal(rig, arm, "toArm", b, a);
    }));
    const auto rank = rankOf(scene, arm, "a");
    for (const std::size_t frame : {0u, 5u, 9u, 10u, 11u, 19u, 20u}) {
        EXPECT_EQ(std::get<kFloat>(scene.get_animation()[frame])[rank], frame >= 10 && frame < 20 ? 7.f : 1.f) << frame;
    }
}

}  // namespace
