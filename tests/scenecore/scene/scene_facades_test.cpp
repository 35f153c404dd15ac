#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/camera.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/scene_viewers.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "scene_fixture.h"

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

// Everything a topology holds that an edit may change, in container order.
struct TopologyPrint {
    std::vector<model::ModelObject> objects;
    std::vector<Data> data;
    std::vector<model::Setting> settings;
    std::vector<std::tuple<common::GenericId<model::Behaviour>, ObjectId, std::type_index>> behaviours;
    std::vector<std::tuple<hu::GroupId, std::string, std::vector<hu::NodeId>>> groups;
    std::vector<std::pair<ObjectId, hu::GroupId>> rigObjects;
    hu::GroupId rootGroup;
    bool operator==(const TopologyPrint&) const = default;
};

TopologyPrint printOf(const model::Topology& topology) {
    TopologyPrint print;
    for (const auto& o : topology.objects().get<Sequence>()) print.objects.push_back(o);
    for (const auto& d : topology.data().get<Sequence>()) print.data.push_back(d);
    for (const auto& s : topology.settings().get<domain::index::byId>()) print.settings.push_back(s);
    std::sort(print.settings.begin(), print.settings.end(),
              [](const model::Setting& a, const model::Setting& b) { return a.id.guid() < b.id.guid(); });
    for (const auto& b : topology.behaviours().get<Sequence>()) {
        print.behaviours.emplace_back(b->id, b->objectId, model::detail::dynamic_index(*b));
    }
    const auto& rig = topology.hierarchyUpdate();
    for (const auto& g : rig.groups.get<Sequence>()) {
        print.groups.emplace_back(g.id, g.name, std::vector<hu::NodeId>(g.nodes.begin(), g.nodes.end()));
    }
    for (const auto& o : rig.objects.get<Sequence>()) print.rigObjects.emplace_back(o.id, o.rootGroupId);
    print.rootGroup = rig.root_group_id;
    return print;
}

// Every value of every type, byte for byte (strings as they are), statics first.
std::vector<std::string> allValues(const Scene& scene) {
    std::vector<std::string> result;
    const auto put = [&](const model::Data_value_storage& storage) {
        std::apply(
            [&](const auto&... vectors) {
                (
                    [&](const auto& vector) {
                        result.push_back("size " + std::to_string(vector.size()));
                        for (const auto& value : vector) {
                            using T = std::decay_t<decltype(value)>;
                            if constexpr (std::is_same_v<T, std::string>) {
                                result.push_back(value);
                            } else {
                                std::string bytes(sizeof(T), '\0');
                                std::memcpy(bytes.data(), &value, sizeof(T));
                                result.push_back(std::move(bytes));
                            }
                        }
                    }(vectors),
                    ...);
            },
            storage);
    };
    put(scene.getStatics());
    for (const auto& frame : scene.get_animation()) put(frame);
    return result;
}

// The layer tree: its folders with their children and each layer with its objects.
using LayersPrint = std::vector<std::pair<Guid, std::vector<Guid>>>;
LayersPrint printOf(const layers::Layers& tree) {
    LayersPrint print;
    for (const auto& [id, folder] : tree.folders) print.emplace_back(id, folder.childrenIds());
    for (const auto& [id, layer] : tree.layers.layerById) {
        print.emplace_back(id, std::vector<Guid>());
        for (const auto& object : layer.obj_ids) print.back().second.push_back(object.guid());
        std::sort(print.back().second.begin(), print.back().second.end());
    }
    std::sort(print.begin(), print.end());
    return print;
}

struct ScenePrint {
    TopologyPrint topology;
    std::vector<std::string> values;
    LayersPrint layers;
    bool operator==(const ScenePrint&) const = default;
};

ScenePrint printOf(const Scene& scene) {
    return {printOf(scene.getTopology()), allValues(scene), printOf(scene.get_layers())};
}

// A scene of twelve frames whose layer tree holds, in display order, the layer "Base" and a
// folder "Group" with the layer "Inner"; three objects on "Base". A valid tree has no empty
// folder, so staleId (an id of no item) stands for a selected item without layers.
class SceneFacadesTest : public ::testing::Test {
protected:
    static constexpr std::uint64_t kFrames = 12;

    SceneFacadesTest() {
        scene.inSession("Setup", [&](Session& s) {
            auto& tree = s.takeLayers(true);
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
    void expectExactUndoRedo(const ScenePrint& before, const ScenePrint& after) {
        auto& manager = scene.getCommandManager();
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(manager.undo());
            EXPECT_TRUE(printOf(scene) == before) << "round " << round;
            ASSERT_TRUE(manager.redo());
            EXPECT_TRUE(printOf(scene) == after) << "round " << round;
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
    const ScenePrint before = printOf(scene);
    const ObjectId added = addThroughEditor("Added");
    const ScenePrint after = printOf(scene);
    ASSERT_EQ(after.topology.objects.size(), 4u);
    EXPECT_NE(after.values, before.values);  // the new object's Basic data have values
    EXPECT_EQ(scene.get_layers().layers.layerIdByObjId(added), baseLayer);
    EXPECT_EQ(scene.get_animation().size(), kFrames);
    expectExactUndoRedo(before, after);
    EXPECT_EQ(SceneModelViewer(scene).getObjectName(added), "Added");
}

TEST_F(SceneFacadesTest, DeletedObjectUndoesAndRedoesExactly) {
    const ObjectId added = addThroughEditor("Added");
    const ScenePrint before = printOf(scene);
    ASSERT_TRUE(scene.inSession("Delete", [&](Session& s) { SceneModelEditor(s).deleteObjects({added}, true); }));
    const ScenePrint after = printOf(scene);
    EXPECT_EQ(SceneModelViewer(scene).getObjects(), objects);
    EXPECT_FALSE(scene.get_layers().layers.layerById.at(baseLayer).obj_ids.contains(added));
    expectExactUndoRedo(before, after);
}

// The layer of a new object follows the timeline selection.
TEST_F(SceneFacadesTest, NewObjectGoesToTheSelectedLayer) {
    const struct {
        const char* what;
        std::vector<Guid> selected;
        Guid expected;
    } cases[] = {
        {"nothing selected", {}, baseLayer},
        {"a layer", {innerLayer}, innerLayer},
        {"a folder", {groupFolder}, innerLayer},
        {"an item without layers, then a layer", {staleId, innerLayer}, innerLayer},
        {"only an item without layers", {staleId}, baseLayer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selectOnTimeline(c.selected);
        const ObjectId added = addThroughEditor(c.what);
        EXPECT_EQ(scene.get_layers().layers.layerIdByObjId(added), c.expected);
    }
}

TEST_F(SceneFacadesTest, DataWritesUndoAndRedoExactly) {
    const DataId position = dataOf(objects[1], "position");
    const DataId mass = dataOf(objects[2], "mass");
    const ScenePrint before = printOf(scene);
    ASSERT_TRUE(scene.inSession("Write", [&](Session& s) {
        SceneDataEditor editor(s);
        editor.setDataValue(position, 5, Eigen::Vector3f(1.5f, -2.f, 3.25f));
        editor.setDataValue(mass, 42.f);
    }));
    const ScenePrint after = printOf(scene);
    EXPECT_EQ(after.topology, before.topology);
    EXPECT_NE(after.values, before.values);
    expectExactUndoRedo(before, after);

    const SceneDataViewer viewer(scene);
    EXPECT_EQ(std::get<Eigen::Vector3f>(viewer.getDataValue(position, 5)), Eigen::Vector3f(1.5f, -2.f, 3.25f));
    EXPECT_EQ(std::get<float>(viewer.getDataValue(mass)), 42.f);
}

TEST_F(SceneFacadesTest, AddedBehaviourUndoesAndRedoesExactly) {
    const ScenePrint before = printOf(scene);
    BehaviourId added;
    ASSERT_TRUE(scene.inSession("Add camera", [&](Session& s) {
        SceneBehaviourEditor editor(s);
        added = editor.addBehaviour(objects[0], std::make_unique<model::behaviour::Camera>());
    }));
    const ScenePrint after = printOf(scene);
    EXPECT_EQ(after.topology.behaviours.size(), before.topology.behaviours.size() + 1);
    expectExactUndoRedo(before, after);

    const SceneBehaviourViewer viewer(scene);
    EXPECT_EQ(viewer.getBehaviours(objects[0]), std::vector<BehaviourId>{added});
    EXPECT_EQ(viewer.getBehaviourByName(objects[0], "Camera"), added);
}

// A failing edit leaves nothing behind: the session restores what the editor took.
TEST_F(SceneFacadesTest, FailedEditIsRolledBack) {
    const ScenePrint before = printOf(scene);
    EXPECT_THROW(scene.inSession("Duplicate",
                                 [&](Session& s) {
                                     SceneModelEditor editor(s);
                                     editor.addObject("New", scene.getTopology().hierarchyUpdate().root_group_id,
                                                      ObjectId(Guid::generateGuid()));
                                     editor.addObject("Again", scene.getTopology().hierarchyUpdate().root_group_id,
                                                      objects[0]);
                                 }),
                 std::exception);
    EXPECT_TRUE(printOf(scene) == before);
}

}  // namespace
