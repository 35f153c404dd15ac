// The rig graph of a scene as the scene file holds it: written as the member "update" and
// read back in a session, it restores the whole scene; a corrupt member is refused with its
// error in the event log and costs the scene nothing.

#include "common/json/archive_members.h"
// The archive configuration first.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/message_handling/i_message_handler.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/serialization.h"
#include "scenecore/support/scene_fixture.h"
#include "scenecore/support/scene_state.h"

namespace {

using namespace scene_test;
namespace hu = domain::hierarchy_update;
using domain::scene::SceneDataEditor;
using domain::scene::SceneModelEditor;

struct RecordingLog : common::IMessageHandler {
    std::vector<std::pair<std::string, Level>> entries;
    void process(const std::string& text, Level level, const std::string&, bool) override {
        entries.emplace_back(text, level);
    }
};

std::string updateMember(const hu::HierarchyUpdate& rig) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        common::json::startArrayMember(archive, "objects");
        archive.finishNode();
        hu::saveUpdateMember(archive, rig);
    }
    return out.str();
}

void readUpdateMember(const std::string& text, hu::HierarchyUpdate& rig) {
    std::istringstream in(text);
    cereal::JSONInputArchive archive(in);
    hu::loadUpdateMember(archive, rig);
}

// Objects "Arm" and "Hand" (with their Basic groups) and, in a group "Wrist" of Hand's update,
// a float copy from Arm's "a" to Hand's "b" switched by a "Not" of the group's key flag; the
// nodes placed on the canvas.
class RigGraphFile : public ::testing::Test {
protected:
    RigGraphFile() {
        scene.setEventLog(&setupLog);
        scene.inSession("Layers", [&](Session& s) {
            auto& tree = s.takeLayers(true);
            tree = domain::scene::layers::Layers();
            tree.root_id = Guid::generateGuid();
            domain::scene::layers::Folder root;
            root.header.id = tree.root_id;
            domain::scene::layers::Layer layer;
            layer.header.id = Guid::generateGuid();
            layer.header.parent = tree.root_id;
            layer.header.name = "Layer";
            for (const domain::scene::layers::Frame frame : {0, 10}) layer.sections[frame];
            root.insertChild(layer.header.id, std::nullopt);
            tree.folders.emplace(tree.root_id, std::move(root));
            tree.layers.insert(std::move(layer));
        });
        scene.inSession("Scene", [&](Session& s) {
            const auto root = scene.getTopology().hierarchyUpdate().root_group_id;
            SceneModelEditor(s).addObject("Arm", root, arm);
            SceneModelEditor(s).addObject("Hand", root, hand);
            SceneDataEditor(s).addData(arm, "a", Data::Mode::Animation, 1.f, a);
            SceneDataEditor(s).addData(hand, "b", Data::Mode::Animation, 2.f, b);
            auto& rig = s.takeTopology().hierarchyUpdate();
            rig.newGroup("Wrist", wrist);
            rig.setNodeToGroup(rig.objectById(hand).rootGroupId, wrist);
            const auto& copyType = domain::scene::rig_node::Factory::instance().at("CopyFloat");
            hu::RegularFunction copy("copy", function, "CopyFloat", true, Eigen::Vector2i(120, -40));
            copy.input = copyType.input_tree;
            copy.output = copyType.output_tree;
            rig.regular_functions.insert(copy);
            rig.setNodeToGroup(wrist, function);
            const auto& notType = domain::setting_node::Factory::instance().at("Not").description;
            hu::SettingFunction notKey;
            notKey.id = Guid::generateGuid();
            notKey.name = "not key";
            notKey.function_name = "Not";
            notKey.inputs = notType.inputs;
            notKey.outputs = notType.outputs;
            notKey.output_ids = {Guid::generateGuid()};
            notKey.position = Eigen::Vector2i(0, 80);
            rig.setting_functions.insert(notKey);
            const hu::SettingFunctionId notId(notKey.id);
            rig.setNodeToGroup(wrist, notId);
            const Guid pin = Guid::generateGuid();
            rig.modify(wrist, [&](hu::Group& group) {
                group.inputs.insert(hu::Group::Attribute{pin, "a"});
                group.position = Eigen::Vector2i(3, 4);
                group.inPosition = Eigen::Vector2i(-200, 0);
            });
            rig.addConnections({
                {hu::RegularDataAttributeId{a}, hu::GroupAttributeId{wrist, pin}},
                {hu::GroupAttributeId{wrist, pin}, hu::RegularFunctionAttributeId{function, "in"}},
                {hu::RegularFunctionAttributeId{function, "result"}, hu::RegularDataAttributeId{b}},
                {hu::ExternalPropertyAttributeId{{wrist.guid()}, hu::ExternalProperty::IsKey},
                 hu::SettingFunctionAttributeId{notId, 0, 0}},
                {hu::SettingFunctionAttributeId{notId, 0, 0}, hu::ActivityAttributeId{function}},
            });
        });
        scene.getCommandManager().fullClear();
        for (auto& e : setupLog.entries) ADD_FAILURE() << e.first;
        scene.setEventLog(nullptr);
    }
    RecordingLog setupLog;

    const hu::HierarchyUpdate& rig() const { return scene.getTopology().hierarchyUpdate(); }

    Scene scene;
    ObjectId arm{Guid::generateGuid()}, hand{Guid::generateGuid()};
    DataId a{Guid::generateGuid()}, b{Guid::generateGuid()};
    hu::GroupId wrist{Guid::generateGuid()};
    hu::HyperedgeId function{Guid::generateGuid()};
};

TEST_F(RigGraphFile, ReadBackReplacesAnEditedGraphAndRestoresTheWholeScene) {
    ASSERT_EQ(rig().regular_functions.size(), 1u);
    const std::string file = updateMember(rig());
    auto saved = SceneState::capture(scene);
    ASSERT_TRUE(scene.inSession("Edit", [&](Session& s) {
        auto& graph = s.takeTopology().hierarchyUpdate();
        graph.removeRegularFunction(function);
        graph.modify(wrist, [](hu::Group& group) { group.name = "Elbow"; });
        graph.newGroup("Spare", hu::GroupId(Guid::generateGuid()));
    }));
    ASSERT_NE(SceneState::capture(scene), saved);
    ASSERT_TRUE(
        scene.inSession("Read", [&](Session& s) { readUpdateMember(file, s.takeTopology().hierarchyUpdate()); }));
    const auto read = SceneState::capture(scene);
    saved.set(kExecutedCommandsKey, read.entries().at(kExecutedCommandsKey));
    EXPECT_PRED_FORMAT2(sameState, saved, read);
    EXPECT_EQ(updateMember(rig()), file);
}

TEST_F(RigGraphFile, CorruptUpdateIsRefusedWithItsErrorAndTheSceneKept) {
    RecordingLog log;
    scene.setEventLog(&log);
    const auto before = SceneState::capture(scene);
    std::string wrongType = updateMember(rig());
    const auto at = wrongType.find("\"CopyFloat\"");
    ASSERT_NE(at, std::string::npos);
    wrongType.replace(at, 11, "\"NoSuchNode\"");
    struct Case {
        std::string file;
        std::string error;
    };
    const std::vector<Case> cases{
        {wrongType, "Unknown function name NoSuchNode"},
        {R"({"objects":[],"update":[]})", R"(JSON member "update" is not an object)"},
        {R"({"update":{"root_group_id":"root"}})", "Invalid UUID string at position 0: hex digit expected"},
    };
    for (const auto& c : cases) {
        log.entries.clear();
        EXPECT_FALSE(
            scene.inSession("Read", [&](Session& s) { readUpdateMember(c.file, s.takeTopology().hierarchyUpdate()); }));
        ASSERT_EQ(log.entries.size(), 1u) << c.error;
        EXPECT_EQ(log.entries[0].first, c.error);
        EXPECT_PRED_FORMAT2(sameState, before, SceneState::capture(scene));
    }
}

}  // namespace
