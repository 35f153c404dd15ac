#include "domain/scene/model/base_editor_viewers/model_editor.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/json/archive_members.h"
#include "common/zvk_exception.h"
#include "domain/scene/layers/animation_setting_value.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/base_editor_viewers/behaviour_editor_base_impl.h"
#include "domain/scene/model/base_editor_viewers/model_viewer.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/json/behaviour_json.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/temporary.h"
#include "domain/scene/model/value_equality.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update_utils.h"
#include "scenecore/support/editor_scene.h"

namespace {
using namespace scene_test;
namespace layers = domain::scene::layers;
namespace access = domain::scene::model::access;
using Viewer = ModelViewerBaseImpl;

// A scene with a layer tree (root folder, one layer with keys at 0 and 10 and a cycle),
// twelve animation frames and no objects.
struct ModelScene {
    Topology topology;
    Data_value_storage statics;
    Animation_frames frames;
    SettingsBuffer settingsBuffer;
    descriptions::Storage descriptions;
    layers::Layers layers;
    Guid layerId = Guid::generateGuid();

    ModelScene() {
        frames.resize(12);
        layers.root_id = Guid::generateGuid();
        layers::Folder root;
        root.header.id = layers.root_id;
        root.insertChild(layerId, std::nullopt);
        layers.folders.emplace(layers.root_id, std::move(root));
        layers::Layer layer;
        layer.header.id = layerId;
        layer.header.parent = layers.root_id;
        layer.sections[0];
        layer.sections[10];
        layer.cycles.emplace_back();
        layers.layers.insert(std::move(layer));
    }
    ModelEditor editor() { return ModelEditor(topology, statics, frames, settingsBuffer, &descriptions, &layers); }
    // A new object under the rig graph's root group, on the default layer.
    ObjectId add(const std::string& name) {
        return editor().addObject(name, topology.hierarchyUpdate().root_group_id, newId<ObjectId>());
    }
};

// The bytes of a value, or the text itself.
template <class T>
void printValue(std::ostringstream& out, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        out << '"' << value << '"';
    } else {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) out << fmt::format("{:02x}", bytes[i]);
    }
}

void printStorage(std::ostringstream& out, const Data_value_storage& storage) {
    std::apply(
        [&](const auto&... vectors) {
            ((
                 out << " [",
                 [&] {
                     for (const auto& value : vectors) {
                         printValue(out, static_cast<typename std::decay_t<decltype(vectors)>::value_type>(value));
                         out << ' ';
                     }
                 }(),
                 out << ']'),
             ...);
        },
        storage);
    out << '\n';
}

void printTable(std::ostringstream& out, const layers::SettingsValues& table) {
    for (const auto& [rank, bytes] : table) {
        out << ' ' << rank << ':';
        for (std::byte b : bytes) out << std::to_integer<int>(b) << ',';
    }
    out << '\n';
}

template <class Record>
std::vector<Record> sortedById(const auto& container) {
    std::vector<Record> records(container.begin(), container.end());
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.id < b.id; });
    return records;
}

// The whole state of a model scene as text, line by line, so a failed comparison shows
// where two states differ: objects in order, data, settings, behaviours with every
// property, the rig graph, every frame's values, the settings buffer and the layers.
std::string stateText(const ModelScene& scene) {
    std::ostringstream out;
    const Topology& topology = scene.topology;
    for (const ModelObject& object : topology.objects().get<domain::index::Sequence>()) {
        out << "object " << object.id << ' ' << object.name << ' ' << object.typeName << '\n';
    }
    for (const Data& data : sortedById<Data>(topology.data().get<domain::index::byId>())) {
        out << "data " << data.id << ' ' << data.objectId << ' ' << data.name << ' ' << int(data.mode) << ' '
            << data.type << '\n';
    }
    for (const Setting& setting : sortedById<Setting>(topology.settings().get<domain::index::byId>())) {
        out << "setting " << setting.id << ' ' << setting.objectId << ' ' << setting.name << ' ' << int(setting.mode)
            << ' ' << setting.type << '\n';
    }
    std::vector<const Behaviour*> behaviours;
    for (const auto& behaviour : topology.behaviours().get<domain::index::byId>())
        behaviours.push_back(behaviour.get());
    std::sort(behaviours.begin(), behaviours.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    for (const Behaviour* behaviour : behaviours) {
        std::ostringstream json;
        {
            cereal::JSONOutputArchive archive(json, cereal::JSONOutputArchive::Options::NoIndent());
            save(archive, *behaviour);
        }
        out << "behaviour " << behaviour->objectId << ' ' << json.str() << '\n';
    }
    const auto& rig = topology.hierarchyUpdate();
    for (const auto& group : rig.groups.get<domain::index::Sequence>()) {
        out << "group " << group.id << ' ' << group.name << " nodes " << group.nodes.size() << '\n';
    }
    for (const auto& object : rig.objects.get<domain::index::Sequence>())
        out << "rig object " << object.id << ' ' << object.rootGroupId << '\n';
    out << "rig connections " << rig.connections.size() << " datas " << rig.datas.size() << " settings "
        << rig.settings.size() << " cached parents " << rig.parentGroupIds.size() << '\n';
    out << "statics";
    printStorage(out, scene.statics);
    for (std::size_t f = 0; f < scene.frames.size(); ++f) {
        out << "frame " << f;
        printStorage(out, scene.frames[f]);
    }
    out << "settings buffer";
    for (std::byte b : scene.settingsBuffer) out << ' ' << std::to_integer<int>(b);
    out << '\n';
    std::map<std::string, std::string> placements;
    for (const auto& [object, layer] : scene.layers.layers.layerIdByObject) {
        placements[common::to_string(object)] = to_string(layer);
    }
    for (const auto& [object, layer] : placements) out << "placed " << object << " on " << layer << '\n';
    for (const auto& [layerId, layer] : scene.layers.layers.layerById) {
        for (const auto& [frame, section] : layer.sections) {
            out << "key " << frame;
            printTable(out, section.key.settingsValues);
            out << "interval " << frame;
            printTable(out, section.interval.settingsValues);
        }
        for (const auto& cycle : layer.cycles) {
            out << "cycle";
            printTable(out, cycle.following_interval.settingsValues);
        }
    }
    return out.str();
}

// Three objects with data, static and Animation settings and a probe; every value set.
std::vector<ObjectId> populate(ModelScene& scene) {
    auto editor = scene.editor();
    auto data = editor.getDataEditor();
    std::vector<ObjectId> objects;
    for (int o = 0; o < 3; ++o) {
        const ObjectId id = scene.add("object" + std::to_string(o));
        objects.push_back(id);
        const DataId weight = data.addData(id, "weight", Data::Mode::Animation, 0.0f, newId<DataId>()).id;
        data.addData(id, "mass", Data::Mode::Static, float(o), newId<DataId>());
        const SettingId mode =
            DataEditorBaseImpl::addSetting(scene.topology, scene.settingsBuffer, &scene.layers.layers, id, "mode",
                                           std::int8_t(o), Setting::Mode::Animation, newId<SettingId>())
                .id;
        DataEditorBaseImpl::addSetting(scene.topology, scene.settingsBuffer, &scene.layers.layers, id, "static",
                                       std::int8_t(10 + o), Setting::Mode::Static, newId<SettingId>());
        for (std::uint64_t f = 0; f < scene.frames.size(); ++f) data.setDataValue(weight, f, float(o * 100 + f));
        for (std::uint64_t f : {0u, 5u, 10u, 11u}) data.setSettingValue(mode, f, std::int8_t(o * 10 + f));
    }
    auto behaviours = editor.getBehaviourEditor();
    const BehaviourId probe = behaviours.addBehaviour(objects[0], "Probe", newId<BehaviourId>());
    EXPECT_TRUE(behaviours.setBehaviourModelObjectsToRange(probe, "targets", objects));
    return objects;
}

TEST(ModelEditorTest, AddObjectBuildsRecordGroupsLayerEntryAndBasic) {
    ModelScene scene;
    auto editor = scene.editor();
    const ObjectId id = newId<ObjectId>();
    editor.addObject(id);
    EXPECT_EQ(Viewer::getObjectName(scene.topology, id), common::to_string(id));
    EXPECT_EQ(Viewer::getObjectTypeName(scene.topology, id), "Basic");
    EXPECT_EQ(scene.layers.layers.layerIdByObjId(id), scene.layerId);
    const auto& rig = scene.topology.hierarchyUpdate();
    EXPECT_EQ(rig.parentGroupId(domain::hierarchy_update::NodeId(id)), rig.root_group_id);
    const auto& basic =
        static_cast<const b::Basic&>(**scene.topology.behaviours().get<domain::index::byTypeAndObjectId>().find(
            std::make_pair(std::type_index(typeid(b::Basic)), id)));
    EXPECT_EQ(std::get<std::string>(access::data_value::get(basic.type_selectable, scene.topology, scene.statics)),
              "Basic");
    for (const auto& frame : scene.frames) {
        EXPECT_EQ(std::get<int>(access::data_value::get(basic.visibility, scene.topology, frame)), 2);
    }
    EXPECT_EQ(scene.topology.data().get<domain::index::byObjectId>().count(id), 5u);

    // Refusals leave everything as it was.
    const auto objects = scene.topology.objects().size();
    const auto groups = rig.groups.size();
    EXPECT_THROW(editor.addObject(id), std::runtime_error);
    EXPECT_THROW(editor.addObject(ObjectId()), std::runtime_error);
    EXPECT_EQ(scene.topology.objects().size(), objects);
    EXPECT_EQ(rig.groups.size(), groups);

    editor.setObjectName(id, "renamed");
    EXPECT_EQ(rig.groupById(rig.objectById(id).rootGroupId).name, "renamed");
    editor.setObjectTypeName(id, "Joint");
    EXPECT_EQ(std::get<std::string>(access::data_value::get(basic.type_selectable, scene.topology, scene.statics)),
              "Joint");
    EXPECT_THROW(editor.setObjectTypeName(newId<ObjectId>(), "x"), std::runtime_error);

    ModelEditor layerless(scene.topology, scene.statics, scene.frames, scene.settingsBuffer, &scene.descriptions,
                          nullptr);
    try {
        layerless.moveObjectsToLayer({id}, scene.layerId);
        FAIL();
    } catch (const common::ZvkException& error) {
        EXPECT_STREQ(error.what(), "ModelEditor::moveObjectsToLayer: no layers!");
    }
}

// Every value of the scene an object keeps, keyed by record id and frame.
struct ValueSnapshot {
    std::map<std::pair<Guid, std::size_t>, Data::Value> data;
    std::map<std::pair<Guid, std::size_t>, Setting::Value> settings;

    static ValueSnapshot take(const ModelScene& scene) {
        ValueSnapshot snapshot;
        for (const Data& record : scene.topology.data().get<domain::index::byId>()) {
            if (record.mode == Data::Mode::Static) {
                snapshot.data[{record.id.guid(), 0}] =
                    access::data_value::get(record.id, scene.topology, scene.statics);
            } else if (record.mode == Data::Mode::Animation) {
                for (std::size_t f = 0; f < scene.frames.size(); ++f) {
                    snapshot.data[{record.id.guid(), f}] =
                        access::data_value::get(record.id, scene.topology, scene.frames[f]);
                }
            }
        }
        for (const Setting& record : scene.topology.settings().get<domain::index::byId>()) {
            if (record.mode == Setting::Mode::Static) {
                snapshot.settings[{record.id.guid(), 0}] =
                    access::setting_value::get(record.id, scene.topology, scene.settingsBuffer);
            } else {
                for (std::size_t f = 0; f < scene.frames.size(); ++f) {
                    snapshot.settings[{record.id.guid(), f}] =
                        access::setting_value::get(record.id, f, scene.topology, scene.layers.layers);
                }
            }
        }
        return snapshot;
    }
};

TEST(ModelEditorTest, DeletingTheMiddleObjectKeepsEveryOtherRankByteAndValue) {
    ModelScene scene;
    auto editor = scene.editor();
    editor.initDefaultConstants();
    auto data = editor.getDataEditor();
    std::vector<ObjectId> objects;
    std::vector<std::vector<SettingId>> settings(3);
    std::vector<DataId> weights;
    for (int o = 0; o < 3; ++o) {
        const ObjectId id = editor.addObject("object" + std::to_string(o),
                                             scene.topology.hierarchyUpdate().root_group_id, newId<ObjectId>());
        objects.push_back(id);
        weights.push_back(data.addData(id, "weight", Data::Mode::Animation, 0.0f, newId<DataId>()).id);
        data.addData(id, "mass", Data::Mode::Static, float(o), newId<DataId>());
        for (int s = 0; s < 2; ++s) {
            const Setting::Value initial = s == 0 ? Setting::Value(true) : Setting::Value(std::int8_t(o));
            settings[o].push_back(DataEditorBaseImpl::addSetting(scene.topology, scene.settingsBuffer,
                                                                 &scene.layers.layers, id, "s" + std::to_string(s),
                                                                 initial, Setting::Mode::Animation, newId<SettingId>())
                                      .id);
        }
        DataEditorBaseImpl::addSetting(scene.topology, scene.settingsBuffer, &scene.layers.layers, id, "static",
                                       std::int8_t(10 + o), Setting::Mode::Static, newId<SettingId>());
        for (std::uint64_t f = 0; f < scene.frames.size(); ++f) data.setDataValue(weights[o], f, float(o * 100 + f));
        for (std::uint64_t f : {0u, 5u, 10u, 11u}) {
            data.setSettingValue(settings[o][1], f, std::int8_t(o * 10 + f));
            data.setSettingValue(settings[o][0], f, (o + f) % 2 == 0);
        }
    }
    // The first object's probe names the middle object, its data, setting and behaviour.
    auto behaviours = editor.getBehaviourEditor();
    const BehaviourId probe = behaviours.addBehaviour(objects[0], "Probe", newId<BehaviourId>());
    const BehaviourId middleBasic =
        (*scene.topology.behaviours().get<domain::index::byObjectId>().find(objects[1]))->id;
    BehaviourEditorBaseImpl::editBehaviour(scene.topology, probe, [&](Behaviour* behaviour) {
        auto& gauge = static_cast<Gauge&>(*behaviour);
        gauge.target = objects[1];
        gauge.targets = {objects[0], objects[1], objects[2]};
        gauge.raw = weights[1];
        gauge.points = {weights[0], weights[1]};
        gauge.level = settings[1][1];
        gauge.switches = {settings[1][0], settings[2][0]};
        gauge.links = {middleBasic};
    });
    const auto before = ValueSnapshot::take(scene);

    editor.deleteObjects({objects[1]}, false);

    EXPECT_EQ(Viewer::getObjects(scene.topology), (std::vector<ObjectId>{objects[0], objects[2]}));
    EXPECT_EQ(access::type_rank::get(objects[2], scene.topology), 1u);
    EXPECT_FALSE(scene.layers.layers.hasObjId(objects[1]));
    EXPECT_THROW(scene.topology.hierarchyUpdate().objectById(objects[1]), std::runtime_error);
    EXPECT_EQ(scene.topology.data().get<domain::index::byObjectId>().count(objects[1]), 0u);
    EXPECT_EQ(scene.topology.settings().get<domain::index::byObjectId>().count(objects[1]), 0u);

    // Every table holds two bytes under ranks 0 and 1, and nothing else.
    const auto& layer = scene.layers.layers.at(scene.layerId);
    std::vector<const layers::SettingsValues*> tables;
    for (const auto& [frame, section] : layer.sections) {
        tables.push_back(&section.key.settingsValues);
        tables.push_back(&section.interval.settingsValues);
    }
    for (const auto& cycle : layer.cycles) tables.push_back(&cycle.following_interval.settingsValues);
    for (const auto* table : tables) {
        ASSERT_EQ(table->size(), 2u);
        EXPECT_EQ(table->begin()->first, 0);
        EXPECT_EQ(table->rbegin()->first, 1);
        for (const auto& [rank, bytes] : *table) EXPECT_EQ(bytes.size(), 2u);
    }

    // Every remaining value, on every frame, is what it was.
    const auto after = ValueSnapshot::take(scene);
    for (const auto& [key, value] : after.data) EXPECT_TRUE(dataEqual(before.data.at(key), value));
    for (const auto& [key, value] : after.settings) EXPECT_EQ(before.settings.at(key), value);
    EXPECT_EQ(before.data.size() - after.data.size(), 12u * 2u + 5u);  // weight, Visibility, 5 static

    const Gauge& gauge =
        static_cast<const Gauge&>(**scene.topology.behaviours().get<domain::index::byId>().find(probe));
    EXPECT_TRUE(gauge.target.isNull());
    EXPECT_EQ(std::vector<ObjectId>(gauge.targets.begin(), gauge.targets.end()),
              (std::vector<ObjectId>{objects[0], objects[2]}));
    EXPECT_TRUE(DataId(gauge.raw).isNull());
    EXPECT_EQ(gauge.points.size(), 1u);
    EXPECT_TRUE(SettingId(gauge.level).isNull());
    EXPECT_EQ(gauge.switches.size(), 1u);
    EXPECT_TRUE(gauge.links.empty());

    const auto dataCount = scene.topology.data().size();
    const auto settingCount = scene.topology.settings().size();
    editor.initDefaultConstants();
    EXPECT_EQ(scene.topology.data().size(), dataCount);
    EXPECT_EQ(scene.topology.settings().size(), settingCount);
}

TEST(ModelEditorTest, MeshesLinkingADeletedObjectGoWithIt) {
    ModelScene scene;
    auto editor = scene.editor();
    const ObjectId joint = scene.add("joint");
    const ObjectId mesh = scene.add("mesh");
    const ObjectId outer = scene.add("outer");
    auto behaviours = editor.getBehaviourEditor();
    const BehaviourId meshBehaviour = behaviours.addBehaviour(mesh, "MeshObject", newId<BehaviourId>());
    const BehaviourId outerBehaviour = behaviours.addBehaviour(outer, "MeshObject", newId<BehaviourId>());
    ASSERT_TRUE(behaviours.addBehaviourModelObjectToRange(meshBehaviour, "linked_objects", joint));
    ASSERT_TRUE(behaviours.addBehaviourModelObjectToRange(outerBehaviour, "linked_objects", mesh));
    editor.deleteObjects({joint}, false);
    // The mesh linking the joint goes; the one linking only that mesh stays.
    EXPECT_EQ(Viewer::getObjects(scene.topology), std::vector<ObjectId>{outer});
}

TEST(ModelViewerTest, ObjectsByOrderAndName) {
    ModelScene scene;
    auto editor = scene.editor();
    EXPECT_TRUE(Viewer::getObjects(scene.topology).empty());
    const ObjectId a = scene.add("same");
    const ObjectId b = scene.add("b");
    const ObjectId c = scene.add("same");
    EXPECT_EQ(Viewer::getObjects(scene.topology, "same"), (std::vector<ObjectId>{a, c}));
    EXPECT_TRUE(Viewer::getObjects(scene.topology, "").empty());
    editor.deleteObjects({b}, false);
    EXPECT_EQ(Viewer::getObjects(scene.topology), (std::vector<ObjectId>{a, c}));
    const ObjectId missing = newId<ObjectId>();
    try {
        Viewer::getObjectName(scene.topology, missing);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "setObjectName: couldn't find object with id " + common::to_string(missing));
    }
}

TEST(ModelViewerTest, FacadeForwardsToTheBoundTopology) {
    ModelScene scene;
    const ObjectId id =
        scene.editor().addObject("named", scene.topology.hierarchyUpdate().root_group_id, newId<ObjectId>());
    Temporary temporary([](std::uint64_t, Data_value_storage&) {}, 1);
    const ModelViewer viewer(scene.topology, scene.statics, scene.frames, temporary, scene.settingsBuffer, nullptr,
                             nullptr);
    EXPECT_EQ(viewer.getObjectName(id), "named");
    EXPECT_EQ(viewer.getObjectTypeName(id), "Basic");
    EXPECT_EQ(viewer.getObjects("named"), std::vector<ObjectId>{id});
    try {
        viewer.descriptionStorageRef();
        FAIL();
    } catch (const common::ZvkException& error) {
        EXPECT_STREQ(error.what(), "ModelViewer: no descriptionStorage");
    }
}

namespace closing {
namespace hu = domain::hierarchy_update;

// middle's root group R has one output port O; what drives O inside R and what O feeds in the
// root group P vary by case. P's functions G1 and G2 read O through their input "in".
struct ClosingConnections : testing::Test {
    ModelScene scene;
    ModelEditor editor = scene.editor();
    hu::HierarchyUpdate& rig = scene.topology.hierarchyUpdate();
    ObjectId middle;
    hu::GroupId root, parent;
    hu::GroupAttributeId out;
    hu::HyperedgeId producer = newId<hu::HyperedgeId>(), g1 = newId<hu::HyperedgeId>(), g2 = newId<hu::HyperedgeId>();

    void SetUp() override {
        editor.initDefaultConstants();
        middle = scene.add("middle");
        root = rig.objectById(middle).rootGroupId;
        parent = rig.parentGroupId(hu::NodeId(middle));
        out = {root, Guid::generateGuid()};
        rig.modify(root, [&](hu::Group& g) {
            g.outputs.get<domain::index::Sequence>().push_back({out.attribute_id, "out"});
        });
        for (const auto& id : {g1, g2}) {
            rig.regular_functions.insert(hu::RegularFunction("consumer", id, "Copy"));
            rig.setNodeToGroup(parent, id);
        }
    }
    // A function inside R whose output port "out" has value type index type.
    hu::RegularFunctionAttributeId producerOf(std::size_t type) {
        hu::RegularFunction function("producer", producer, "Make");
        function.output = {"", std::vector<domain::scene::rig_node::tree<domain::scene::rig_node::Leaf>>{
                                   {"out", domain::scene::rig_node::Leaf{{}, type}}}};
        rig.regular_functions.insert(function);
        rig.setNodeToGroup(root, producer);
        return {producer, "out"};
    }
    hu::AttributeId in(const hu::HyperedgeId& id) const { return hu::RegularFunctionAttributeId{id, "in"}; }
    hu::ConstantDataAttributeId constant(const std::string& name, const hu::GroupId& group) const {
        const auto [begin, end] = scene.topology.data().get<domain::index::byObjectId>().equal_range(ObjectId());
        for (auto it = begin; it != end; ++it) {
            if (it->name == name) return {hu::ConstantDatasId{group.guid()}, it->id};
        }
        ADD_FAILURE() << name;
        return {};
    }
    std::multiset<std::string> connections() const {
        std::multiset<std::string> all;
        for (const auto& c : rig.connections.get<domain::index::Sequence>()) {
            all.insert(fmt::format("{}:{}>{}:{}", c.source.index(), hu::toGuid(c.source), c.destination.index(),
                                   hu::toGuid(c.destination)));
        }
        return all;
    }
    std::size_t count(const hu::Connection& c) const {
        return rig.connections.get<domain::index::byConnection>().count(c);
    }
    void close() { hu::closeOutputConnections(scene.topology, scene.settingsBuffer, {middle}); }
};

TEST_F(ClosingConnections, AFloorProducerFeedsZeroToEveryConsumer) {
    rig.addConnection({producerOf(2), out});
    rig.addConnection({out, in(g1)});
    rig.addConnection({out, in(g2)});
    editor.deleteObjects({middle}, true);
    const hu::AttributeId zero = constant("0.0", parent);
    EXPECT_EQ(count({zero, in(g1)}), 1u);
    EXPECT_EQ(count({zero, in(g2)}), 1u);
    EXPECT_EQ(rig.connections.size(), 2u);
    EXPECT_FALSE(rig.regular_functions.get<domain::index::byId>().count(producer));
}

TEST_F(ClosingConnections, AConstantStaysItselfSeenFromTheParentGroup) {
    rig.addConnection({constant("1.0", root), out});
    rig.addConnection({out, in(g1)});
    close();
    EXPECT_EQ(count({constant("1.0", parent), in(g1)}), 1u);
    // A second call adds nothing.
    const auto before = connections();
    close();
    EXPECT_EQ(connections(), before);
    EXPECT_EQ(rig.connections.size(), 3u);
}

TEST_F(ClosingConnections, ADataConsumerIsLeftAlone) {
    const DataId data =
        editor.getDataEditor().addData(scene.add("sink"), "in", Data::Mode::Animation, 0.0f, newId<DataId>()).id;
    rig.addConnection({producerOf(2), out});
    rig.addConnection({out, hu::RegularDataAttributeId{data}});
    const auto before = connections();
    close();
    EXPECT_EQ(connections(), before);
}

TEST_F(ClosingConnections, AnUnconnectedInsideOrAnEmptySetAddsNothing) {
    rig.addConnection({out, in(g1)});
    const auto before = connections();
    close();
    hu::closeOutputConnections(scene.topology, scene.settingsBuffer, {});
    EXPECT_EQ(connections(), before);
}

TEST_F(ClosingConnections, AFailureAddsNothingForEarlierOutputs) {
    // A second output port, driven properly, feeds G2; the first is driven by an external property.
    const hu::GroupAttributeId good{root, Guid::generateGuid()};
    rig.modify(root, [&](hu::Group& g) {
        g.outputs.get<domain::index::Sequence>().insert(g.outputs.get<domain::index::Sequence>().begin(),
                                                        {good.attribute_id, "good"});
    });
    rig.addConnection({producerOf(2), good});
    rig.addConnection({good, in(g2)});
    rig.addConnection({hu::ExternalPropertyAttributeId{{root.guid()}, hu::ExternalProperty::IsKey}, out});
    rig.addConnection({out, in(g1)});
    const auto before = connections();
    try {
        close();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unsupported type 7 of the output attribute");
    }
    EXPECT_EQ(connections(), before);
}

TEST_F(ClosingConnections, AVector4fProducerHasNoDefaultConstant) {
    rig.addConnection({producerOf(4), out});
    rig.addConnection({out, in(g1)});
    const auto before = connections();
    try {
        close();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "There is no default constant data for the type Vector4f");
    }
    EXPECT_EQ(connections(), before);
}

TEST_F(ClosingConnections, AnObjectNodeInNoGroupTakesTheGraphsRootGroup) {
    rig.removeFromParent(hu::NodeId(middle), hu::GroupId());
    rig.addConnection({producerOf(2), out});
    rig.addConnection({out, in(g1)});
    close();
    EXPECT_EQ(count({constant("0.0", rig.root_group_id), in(g1)}), 1u);
    EXPECT_EQ(count({constant("0.0", hu::GroupId()), in(g1)}), 0u);
}
}  // namespace closing

TEST(ModelEditorTest, WithoutLayersOrStorage) {
    ModelScene scene;
    const auto root = scene.topology.hierarchyUpdate().root_group_id;
    ModelEditor layerless(scene.topology, scene.statics, scene.frames, scene.settingsBuffer, &scene.descriptions,
                          nullptr);
    const ObjectId placed = layerless.addObject("free", root, newId<ObjectId>());
    EXPECT_FALSE(scene.layers.layers.hasObjId(placed));
    EXPECT_THROW(layerless.getLayersEditor(), common::ZvkException);

    // Without a descriptions storage the data editor refuses right after "Visibility".
    ModelEditor storageless(scene.topology, scene.statics, scene.frames, scene.settingsBuffer, nullptr, nullptr);
    const ObjectId partial = newId<ObjectId>();
    try {
        storageless.addObject("partial", root, partial);
        FAIL();
    } catch (const common::ZvkException& error) {
        EXPECT_STREQ(error.what(), "DataEditor: no descriptionStorage");
    }
    EXPECT_EQ(scene.topology.data().get<domain::index::byObjectId>().count(partial), 1u);
    EXPECT_THROW(storageless.descriptionStorageRef(), common::ZvkException);

    // An object without Basic only has its record retyped.
    const auto dataCount = scene.topology.data().size();
    layerless.setObjectTypeName(partial, "Camera");
    EXPECT_EQ(Viewer::getObjectTypeName(scene.topology, partial), "Camera");
    EXPECT_EQ(scene.topology.data().size(), dataCount);
}

// The data editor can delete settings only through the layers, after rig nodes, behaviours
// and data are gone: the refusal comes first.
TEST(ModelEditorTest, DeletingObjectsWithoutLayersChangesNothing) {
    ModelScene scene;
    const auto objects = populate(scene);
    const std::string before = stateText(scene);
    ModelEditor layerless(scene.topology, scene.statics, scene.frames, scene.settingsBuffer, &scene.descriptions,
                          nullptr);
    for (const bool closeConnections : {false, true}) {
        try {
            layerless.deleteObjects({objects[1]}, closeConnections);
            ADD_FAILURE() << "no refusal";
        } catch (const common::ZvkException& error) {
            EXPECT_STREQ(error.what(), "DataEditor has to comprise layers");
        }
        EXPECT_EQ(stateText(scene), before);
    }
}

// A setting table entry whose rank has no owner fails the re-key; that table keeps every
// entry it had before the re-key.
TEST(ModelEditorTest, AFailedRekeyLeavesTheSettingTableAsItWas) {
    ModelScene scene;
    const auto objects = populate(scene);
    auto& layer = scene.layers.layers.at(scene.layerId);
    auto& table = layer.sections.at(10).key.settingsValues;
    table.emplace(7, std::vector<std::byte>{std::byte{42}});
    ASSERT_EQ(table.size(), 4u);
    // The deleted object's bytes go before the re-key; the rest stays under the old ranks.
    layers::SettingsValues expected = table;
    expected.erase(0);
    EXPECT_THROW(scene.editor().deleteObjects({objects[0]}, false), std::out_of_range);
    EXPECT_EQ(table, expected);
    // The tables re-keyed before it hold the two survivors under their new ranks.
    const auto& first = layer.sections.at(0).key.settingsValues;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first.begin()->first, 0);
    EXPECT_EQ(first.rbegin()->first, 1);
}

}  // namespace
