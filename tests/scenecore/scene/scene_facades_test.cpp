#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/command_manager.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/camera.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/scene_viewers.h"
#include "domain/scene/selector/selection_changer.h"
#include "domain/scene/selector/selector.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "scenecore/support/scene_fixture.h"
#include "scenecore/support/scene_state.h"

namespace {

using namespace scene_test;
namespace layers = domain::scene::layers;
namespace model = domain::scene::model;
namespace hu = domain::hierarchy_update;
using domain::index::Sequence;
using domain::scene::SceneBehaviourEditor;
using domain::scene::SceneBehaviourViewer;
using domain::scene::SceneDataEditor;
using domain::scene::SceneDataViewer;
using domain::scene::SceneModelEditor;
using domain::scene::SceneModelViewer;
using BehaviourId = common::GenericId<model::Behaviour>;

// Whether every differing entry of two states is a value slot of a data.
bool onlyValuesDiffer(const SceneState& a, const SceneState& b) {
    const auto keys = differingKeys(a, b);
    return !keys.empty() && std::all_of(keys.begin(), keys.end(), [](const std::string& key) {
        return key.starts_with("data ") && (key.ends_with(" static") || key.find(" frame ") != std::string::npos);
    });
}

// A scene of twelve frames whose layer tree holds, in display order, the layer "Base" and a
// folder "Group" with the layer "Inner"; three objects on "Base". A valid tree has no empty
// folder, so staleId (an id of no item) stands for a selected item without layers.
class SceneFacadesTest : public ::testing::Test {
protected:
    static constexpr std::uint64_t kFrames = 12;
    static constexpr std::uint64_t kWrittenFrame = 5;

    SceneFacadesTest() {
        scene.inSession("Setup", [&](Session& s) {
            auto& tree = s.takeLayers(true);
            // The tree built here replaces the default tree of a new scene.
            layers::Editor(tree).clear();
            tree.root_id = Guid::generateGuid();
            layers::Folder root;
            root.header.id = tree.root_id;
            for (const Guid& id : {baseLayer, groupFolder}) root.insertChild(id, std::nullopt);
            tree.folders.emplace(tree.root_id, std::move(root));
            layers::Folder group;
            group.header.id = groupFolder;
            group.header.parent = tree.root_id;
            tree.folders.emplace(groupFolder, std::move(group));
            tree.folders.at(groupFolder).insertChild(innerLayer, std::nullopt);
            addLayer(tree, baseLayer, tree.root_id);
            addLayer(tree, innerLayer, groupFolder);
            for (int i = 0; i < 3; ++i) {
                objects.push_back(addObject(s, "Object" + std::to_string(i)));
                tree.layers.insertObjId(objects.back(), baseLayer);
            }
        });
        scene.getCommandManager().fullClear();
    }

    static void addLayer(layers::Layers& tree, const Guid& id, const Guid& parent) {
        layers::Layer layer;
        layer.header.id = id;
        layer.header.parent = parent;
        layer.sections[0];
        // A key where the data tests write, so that the value is an input there.
        layer.sections[kWrittenFrame];
        layer.sections[kFrames - 1];
        tree.layers.insert(std::move(layer));
    }

    void selectOnTimeline(const std::vector<Guid>& ids) {
        ASSERT_TRUE(scene.inSession("Select", [&](Session& s) {
            s.takeLayersSelector().setSelection(layers::index::IndicesContainer(ids, layers::index::FramesIndices{2}));
        }));
    }

    // Adds an object through the model editor in a session of its own.
    ObjectId addThroughEditor(const std::string& name) {
        const ObjectId id(Guid::generateGuid());
        EXPECT_TRUE(scene.inSession("Add object", [&](Session& s) {
            SceneModelEditor editor(s);
            editor.addObject(name, scene.getTopology().hierarchyUpdate().root_group_id, id);
        }));
        return id;
    }

    DataId dataOf(const ObjectId& object, const std::string& name) const {
        for (const auto& d : scene.getTopology().data().get<Sequence>()) {
            if (d.objectId == object && d.name == name) return d.id;
        }
        throw std::runtime_error("no data " + name);
    }

    // Undoes and redoes the last session twice, comparing the whole scene each time.
    // The history sizes move with undo and redo; everything else must return exactly.
    void expectExactUndoRedo(SceneState before, const SceneState& after) {
        auto& manager = scene.getCommandManager();
        before.set(kExecutedCommandsKey, std::to_string(manager.getExecutedCommands().size() - 1));
        before.set(kUndoneCommandsKey, "1");
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(manager.undo());
            EXPECT_PRED_FORMAT2(sameState, before, SceneState::capture(scene)) << "round " << round;
            ASSERT_TRUE(manager.redo());
            EXPECT_PRED_FORMAT2(sameState, after, SceneState::capture(scene)) << "round " << round;
        }
    }

    Scene scene;
    Guid baseLayer = Guid::generateGuid();
    Guid staleId = Guid::generateGuid();
    Guid groupFolder = Guid::generateGuid();
    Guid innerLayer = Guid::generateGuid();
    std::vector<ObjectId> objects;
};

TEST_F(SceneFacadesTest, AddedObjectUndoesAndRedoesExactly) {
    const SceneState before = SceneState::capture(scene);
    const ObjectId added = addThroughEditor("Added");
    const SceneState after = SceneState::capture(scene);
    ASSERT_EQ(scene.getTopology().objects().size(), 4u);
    const auto changed = differingKeys(before, after);
    // The new object's Basic data have values.
    EXPECT_TRUE(std::any_of(changed.begin(), changed.end(),
                            [](const std::string& key) { return key.find(" frame 0") != std::string::npos; }));
    EXPECT_EQ(scene.get_layers().layers.layerIdByObjId(added), baseLayer);
    EXPECT_EQ(scene.get_animation().size(), kFrames);
    expectExactUndoRedo(before, after);
    EXPECT_EQ(SceneModelViewer(scene).getObjectName(added), "Added");
}

TEST_F(SceneFacadesTest, DeletedObjectUndoesAndRedoesExactly) {
    const ObjectId added = addThroughEditor("Added");
    const SceneState before = SceneState::capture(scene);
    ASSERT_TRUE(scene.inSession("Delete", [&](Session& s) { SceneModelEditor(s).deleteObjects({added}, true); }));
    const SceneState after = SceneState::capture(scene);
    EXPECT_EQ(SceneModelViewer(scene).getObjects(), objects);
    EXPECT_FALSE(scene.get_layers().layers.layerById.at(baseLayer).obj_ids.contains(added));
    expectExactUndoRedo(before, after);
}

// Deleting a selected object drops it from the selection; undo brings back the selection
// as it was, in its order and with its rotation object, however often it is undone and
// redone.
TEST_F(SceneFacadesTest, DeletingASelectedObjectUndoesTheSelectionExactlyEveryTime) {
    const ObjectId first = addThroughEditor("First");
    const ObjectId second = addThroughEditor("Second");
    for (const auto& [doomed, kept] : {std::pair{first, second}, std::pair{second, first}}) {
        SCOPED_TRACE(doomed == first ? "first selected is deleted" : "second selected is deleted");
        ASSERT_TRUE(
            scene.inSession("Select one", [&](Session& s) { s.takeSelector().apply_selection({first}, first); }));
        ASSERT_TRUE(scene.inSession("Select two", [&](Session& s) {
            auto& changer = s.takeSelector();
            changer.apply_selection({first, second}, first);
            changer.selectPivot(first, domain::scene::Entity3d_id(second));
        }));
        ASSERT_EQ(scene.getSelector().getOrderedIds(), (std::vector<domain::scene::Entity3d_id>{first, second}));
        const SceneState before = SceneState::capture(scene);
        ASSERT_TRUE(scene.inSession("Delete", [&](Session& s) { SceneModelEditor(s).deleteObjects({doomed}, true); }));
        const SceneState after = SceneState::capture(scene);
        EXPECT_EQ(scene.getSelector().getOrderedIds(), std::vector<domain::scene::Entity3d_id>{kept});
        expectExactUndoRedo(before, after);
        ASSERT_TRUE(scene.getCommandManager().undo());
        ASSERT_TRUE(scene.inSession("Clear", [&](Session& s) { s.takeSelector().clearSelection(); }));
    }
}

// Deleting every selected object also drops the pivot object, which an empty selection
// cannot keep: a later selection change then undoes to exactly this state.
TEST_F(SceneFacadesTest, DeletingTheWholeSelectionDropsThePivotObject) {
    const ObjectId selected = addThroughEditor("Selected");
    const ObjectId pivot = addThroughEditor("Pivot");
    ASSERT_TRUE(scene.inSession("Select", [&](Session& s) {
        auto& changer = s.takeSelector();
        changer.apply_selection({selected}, selected);
        changer.selectPivot(pivot, std::nullopt);
    }));
    ASSERT_TRUE(scene.inSession("Delete", [&](Session& s) { SceneModelEditor(s).deleteObjects({selected}, true); }));
    EXPECT_TRUE(scene.getSelector().getIds().empty());
    EXPECT_TRUE(domain::scene::is_null(scene.getSelector().getPivot().getPivotId()));
    const SceneState before = SceneState::capture(scene);
    ASSERT_TRUE(scene.inSession("Select other", [&](Session& s) { s.takeSelector().apply_selection({pivot}, pivot); }));
    expectExactUndoRedo(before, SceneState::capture(scene));
}

// A script may delete an object's Basic; a selected child of that object must not make a later
// cancelled session fail while it refreshes the selection.
TEST_F(SceneFacadesTest, CancelAfterDeletingTheBasicOfASelectedObjectRestoresTheScene) {
    const ObjectId parent = addThroughEditor("Parent");
    const ObjectId child = addThroughEditor("Child");
    BehaviourId basic;
    for (const auto& b : scene.getTopology().behaviours().get<Sequence>()) {
        if (b->objectId == child && dynamic_cast<const model::behaviour::Basic*>(&*b) != nullptr) basic = b->id;
    }
    ASSERT_FALSE(basic.isNull());
    ASSERT_TRUE(scene.inSession("Parent", [&](Session& s) {
        SceneBehaviourEditor(s).editBehaviour(
            basic, [&](model::Behaviour* b) { static_cast<model::behaviour::Basic*>(b)->parent = parent; });
    }));
    ASSERT_TRUE(scene.inSession("Delete Basic", [&](Session& s) { SceneBehaviourEditor(s).deleteBehaviour(basic); }));
    ASSERT_TRUE(scene.inSession("Select", [&](Session& s) {
        s.takeSelector().apply_selection({parent, child}, child);
    }));
    const SceneState before = SceneState::capture(scene);
    EXPECT_THROW(scene.inSession("Failing edit",
                                 [&](Session& s) {
                                     s.takeSelector().apply_selection({child}, child);
                                     throw std::runtime_error("refused");
                                 }),
                 std::runtime_error);
    EXPECT_PRED_FORMAT2(sameState, before, SceneState::capture(scene));
}

// A new object goes to the selection's top layer. With the root uncheckable the selection
// keeps its shape; a selected item without layers is refused when it is selected.
TEST_F(SceneFacadesTest, NewObjectGoesToTheSelectedLayer) {
    scene.getLayersSelector().setUncheckableFolderId(scene.get_layers().root_id, true);
    const struct {
        const char* what;
        std::vector<Guid> selected;
        Guid expected;
    } cases[] = {
        {"nothing selected", {}, baseLayer},
        {"a layer", {innerLayer}, innerLayer},
        {"a folder", {groupFolder}, innerLayer},
        {"two layers", {innerLayer, baseLayer}, baseLayer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selectOnTimeline(c.selected);
        const ObjectId added = addThroughEditor(c.what);
        EXPECT_EQ(scene.get_layers().layers.layerIdByObjId(added), c.expected);
    }
    EXPECT_THROW(scene.inSession("Select",
                                 [&](Session& s) {
                                     s.takeLayersSelector().setSelection(
                                         layers::index::IndicesContainer({staleId}, layers::index::FramesIndices{2}));
                                 }),
                 layers::Exception);
}

TEST_F(SceneFacadesTest, DataWritesUndoAndRedoExactly) {
    const DataId position = dataOf(objects[1], "position");
    const DataId mass = dataOf(objects[2], "mass");
    SceneState before = SceneState::capture(scene);
    ASSERT_TRUE(scene.inSession("Write", [&](Session& s) {
        SceneDataEditor editor(s);
        editor.setDataValue(position, kWrittenFrame, Eigen::Vector3f(1.5f, -2.f, 3.25f));
        editor.setDataValue(mass, 42.f);
    }));
    const SceneState after = SceneState::capture(scene);
    before.set(kExecutedCommandsKey, std::to_string(scene.getCommandManager().getExecutedCommands().size()));
    EXPECT_TRUE(onlyValuesDiffer(before, after)) << difference(before, after);
    expectExactUndoRedo(before, after);

    const SceneDataViewer viewer(scene);
    EXPECT_EQ(std::get<Eigen::Vector3f>(viewer.getDataValue(position, kWrittenFrame)),
              Eigen::Vector3f(1.5f, -2.f, 3.25f));
    EXPECT_EQ(std::get<float>(viewer.getDataValue(mass)), 42.f);
}

TEST_F(SceneFacadesTest, AddedBehaviourUndoesAndRedoesExactly) {
    const SceneState before = SceneState::capture(scene);
    const auto behavioursBefore = scene.getTopology().behaviours().size();
    BehaviourId added;
    ASSERT_TRUE(scene.inSession("Add camera", [&](Session& s) {
        SceneBehaviourEditor editor(s);
        added = editor.addBehaviour(objects[0], std::make_unique<model::behaviour::Camera>());
    }));
    const SceneState after = SceneState::capture(scene);
    EXPECT_EQ(scene.getTopology().behaviours().size(), behavioursBefore + 1);
    expectExactUndoRedo(before, after);

    const SceneBehaviourViewer viewer(scene);
    EXPECT_EQ(viewer.getBehaviours(objects[0]), std::vector<BehaviourId>{added});
    EXPECT_EQ(viewer.getBehaviourByName(objects[0], "Camera"), added);
}

// A failing edit leaves nothing behind: the session restores what the editor took.
TEST_F(SceneFacadesTest, FailedEditIsRolledBack) {
    const SceneState before = SceneState::capture(scene);
    EXPECT_THROW(scene.inSession("Duplicate",
                                 [&](Session& s) {
                                     SceneModelEditor editor(s);
                                     editor.addObject("New", scene.getTopology().hierarchyUpdate().root_group_id,
                                                      ObjectId(Guid::generateGuid()));
                                     editor.addObject("Again", scene.getTopology().hierarchyUpdate().root_group_id,
                                                      objects[0]);
                                 }),
                 std::exception);
    EXPECT_PRED_FORMAT2(sameState, before, SceneState::capture(scene));
}

// Rig graph of the closing tests: "Middle" and "Sibling" are deleted together. Middle's output
// port is driven inside by a float function and read by two functions of the graph's root
// group through its "rig out" data. Sibling passes the constant "1.0" to Middle's input and to a data node of "Kept".
class ClosingOutputsInASession : public SceneFacadesTest {
protected:
    ClosingOutputsInASession() {
        middle = addThroughEditor("Middle");
        sibling = addThroughEditor("Sibling");
        kept = addThroughEditor("Kept");
        EXPECT_TRUE(scene.inSession("Wire", [&](Session& s) {
            SceneModelEditor(s).initDefaultConstants();
            auto& rig = s.takeTopology().hierarchyUpdate();
            const hu::GroupId middleRoot = rig.objectById(middle).rootGroupId;
            const hu::GroupId siblingRoot = rig.objectById(sibling).rootGroupId;
            out = {middleRoot, Guid::generateGuid()};
            const hu::GroupAttributeId middleIn{middleRoot, Guid::generateGuid()};
            const hu::GroupAttributeId toMiddle{siblingRoot, Guid::generateGuid()};
            const hu::GroupAttributeId toData{siblingRoot, Guid::generateGuid()};
            rig.modify(middleRoot, [&](hu::Group& g) {
                g.inputs.get<Sequence>().push_back({middleIn.attribute_id, "in"});
                g.outputs.get<Sequence>().push_back({out.attribute_id, "out"});
            });
            rig.modify(siblingRoot, [&](hu::Group& g) {
                g.outputs.get<Sequence>().push_back({toMiddle.attribute_id, "to middle"});
                g.outputs.get<Sequence>().push_back({toData.attribute_id, "to data"});
            });
            addFunction(s, producer, middle, middleRoot);
            for (const auto& id : consumers) addFunction(s, id, kept, rig.root_group_id);
            const hu::ConstantDataAttributeId one{hu::ConstantDatasId{siblingRoot.guid()}, constant("1.0")};
            rig.addConnection({one, toMiddle});
            rig.addConnection({toMiddle, middleIn});
            rig.addConnection({one, toData});
            rig.addConnection({toData, hu::RegularDataAttributeId{dataOf(kept, "Visibility")}});
        }));
        // A function feeds others through a data node: the producer writes Middle's "rig out",
        // which drives the port.
        EXPECT_TRUE(scene.inSession("Wire functions", [&](Session& s) {
            auto& rig = s.takeTopology().hierarchyUpdate();
            const hu::RegularDataAttributeId middleOut{dataOf(middle, "rig out")};
            rig.addConnection({hu::RegularFunctionAttributeId{producer, "result"}, middleOut});
            rig.addConnection({middleOut, out});
            for (const auto& id : consumers) rig.addConnection({out, hu::RegularFunctionAttributeId{id, "in"}});
        }));
        scene.getCommandManager().fullClear();
    }

    // A float copy between two new temporary data of owner, placed in group: a valid update.
    static void addFunction(Session& s, const hu::HyperedgeId& id, const ObjectId& owner, const hu::GroupId& group) {
        using Tree = domain::scene::rig_node::tree<domain::scene::rig_node::Leaf>;
        SceneDataEditor data(s);
        const DataId in(Guid::generateGuid()), out(Guid::generateGuid());
        data.addData(owner, "rig in", model::Data::Mode::Temporary, 0.f, in);
        data.addData(owner, "rig out", model::Data::Mode::Temporary, 0.f, out);
        hu::RegularFunction function("copy", id, "CopyFloat");
        function.input = {"", std::vector<Tree>{{"in", domain::scene::rig_node::Leaf{in, kFloat}}}};
        function.output = {"", std::vector<Tree>{{"result", domain::scene::rig_node::Leaf{out, kFloat}}}};
        auto& rig = s.takeTopology().hierarchyUpdate();
        rig.regular_functions.insert(function);
        rig.setNodeToGroup(group, id);
    }

    DataId constant(const std::string& name) const {
        for (const auto& d : scene.getTopology().data().get<Sequence>()) {
            if (d.objectId.isNull() && d.name == name) return d.id;
        }
        throw std::runtime_error("no constant " + name);
    }

    ObjectId middle, sibling, kept;
    hu::GroupAttributeId out;
    hu::HyperedgeId producer{Guid::generateGuid()};
    std::vector<hu::HyperedgeId> consumers{hu::HyperedgeId(Guid::generateGuid()),
                                           hu::HyperedgeId(Guid::generateGuid())};
};

// The consumers that stay are fed from the root group's constant, the data node keeps its
// value unwired, and undo and redo bring back both graphs exactly.
TEST_F(ClosingOutputsInASession, DeletingObjectsUndoesAndRedoesExactly) {
    const SceneState before = SceneState::capture(scene);
    ASSERT_TRUE(scene.inSession("Delete", [&](Session& s) {
        SceneModelEditor(s).deleteObjects({middle, sibling}, true);
    }));
    const SceneState after = SceneState::capture(scene);
    const auto& rig = scene.getTopology().hierarchyUpdate();
    const hu::ConstantDataAttributeId zero{hu::ConstantDatasId{rig.root_group_id.guid()}, constant("0.0")};
    std::unordered_set<hu::Connection> expected;
    for (const auto& id : consumers) expected.insert({zero, hu::RegularFunctionAttributeId{id, "in"}});
    const std::unordered_set<hu::Connection> stored(rig.connections.get<Sequence>().begin(),
                                                    rig.connections.get<Sequence>().end());
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(rig.regular_functions.get<domain::index::byId>().count(producer), 0u);
    expectExactUndoRedo(before, after);
}

// An output driven by an external property has no constant to stand in: the deletion fails
// and leaves the scene as it was.
TEST_F(ClosingOutputsInASession, AFailingCloseLeavesTheSceneAsItWas) {
    const SceneState before = SceneState::capture(scene);
    EXPECT_THROW(scene.inSession("Delete",
                                 [&](Session& s) {
                                     // Rewired in the same session: a graph where an external
                                     // property reaches a function is never stored.
                                     auto& rig = s.takeTopology().hierarchyUpdate();
                                     rig.removeConnection({hu::RegularDataAttributeId{dataOf(middle, "rig out")}, out});
                                     rig.addConnection({hu::ExternalPropertyAttributeId{{out.group_id.guid()},
                                                                                        hu::ExternalProperty::IsKey},
                                                        out});
                                     SceneModelEditor(s).deleteObjects({middle}, true);
                                 }),
                 std::exception);
    EXPECT_PRED_FORMAT2(sameState, before, SceneState::capture(scene));
}

}  // namespace
