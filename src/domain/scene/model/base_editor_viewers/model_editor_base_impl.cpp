#include "domain/scene/model/base_editor_viewers/model_editor_base_impl.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <fmt/format.h>

#include "common/vector3b.h"
#include "common/zvk_exception.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/base_editor_viewers/behaviour_editor.h"
#include "domain/scene/model/base_editor_viewers/data_editor.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/mesh_object.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update_utils.h"

namespace domain::scene::model {

namespace {
namespace hu = hierarchy_update;
using Impl = ModelEditorBaseImpl;

template <class Id>
Id freshId() {
    return Id(Guid::generateGuid());
}

hu::NodeId objectNode(const Impl::ObjectId& objectId) {
    return hu::NodeId(std::in_place_index<5>, objectId);
}

// The given objects and the owners of the meshes that link one of them (one round only).
Impl::ObjectIds deletionSet(const Topology& topology, const Impl::ObjectIds& objectIds) {
    Impl::ObjectIds result = objectIds;
    const auto& byType = topology.behaviours().get<index::byType>();
    auto [begin, end] = byType.equal_range(std::type_index(typeid(behaviour::MeshObject)));
    for (auto it = begin; it != end; ++it) {
        const auto& mesh = static_cast<const behaviour::MeshObject&>(**it);
        for (const auto& linked : mesh.linked_objects) {
            if (objectIds.count(linked) != 0) {
                result.insert(mesh.objectId);
                break;
            }
        }
    }
    return result;
}

int objectRank(const Topology& topology, const Impl::ObjectId& objectId) {
    return static_cast<int>(access::type_rank::get(objectId, topology));
}

// Owner ranks still to be re-keyed after the objects go: only owners of Animation settings
// have bytes in the tables.
std::unordered_map<std::int32_t, Impl::ObjectId> settingOwnersByRank(const Topology& topology) {
    std::unordered_map<std::int32_t, Impl::ObjectId> owners;
    const auto& settings = topology.settings();
    for (const Setting* setting : settings.bucket<setting_mode_rank_tag>(Setting::Mode::Animation)) {
        owners.emplace(objectRank(topology, setting->objectId), setting->objectId);
    }
    return owners;
}

void rekeyTable(layers::SettingsValues& table, const Topology& topology,
                const std::unordered_map<std::int32_t, Impl::ObjectId>& owners) {
    // Removing objects keeps the survivors' relative order, so new ranks rise with the old
    // ones and the sorted sequence stays sorted: the keys are rewritten in place.
    // Every new key is found before the table is touched: a rank without owner throws with
    // the table as it was.
    std::vector<std::int32_t> keys;
    keys.reserve(table.size());
    for (const auto& entry : table) keys.push_back(objectRank(topology, owners.at(entry.first)));
    auto entries = table.extract_sequence();
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].first = keys[i];
    table.adopt_sequence(boost::container::ordered_unique_range, std::move(entries));
}

void rekeyLayers(layers::Layers& layers, const Topology& topology,
                 const std::unordered_map<std::int32_t, Impl::ObjectId>& owners) {
    for (auto& [layerId, layer] : layers.layers.layerById) {
        for (auto& [frame, section] : layer.sections) rekeyTable(section.key.settingsValues, topology, owners);
        for (auto& [frame, section] : layer.sections) rekeyTable(section.interval.settingsValues, topology, owners);
        for (auto& cycle : layer.cycles) rekeyTable(cycle.following_interval.settingsValues, topology, owners);
    }
}
}  // namespace

Impl::ObjectId ModelEditorBaseImpl::addObject(DataEditor& dataEditor, BehaviourEditor& behaviourEditor,
                                              layers::Layers* layers, const TopLayer& topLayer, const std::string& name,
                                              const GroupId& parentGroupId, const ObjectId& objectId) {
    const FillBasic fill = [&dataEditor](behaviour::Basic& basic, const GroupId& group) {
        using DataImpl = DataEditorBaseImpl;
        auto add = [&](const std::string& dataName, Data::Mode mode, const Data::Value& value) {
            return DataImpl::addData(dataEditor.topologyRef(), dataEditor.staticFrameRef(),
                                     dataEditor.animationFramesRef(), group, dataName, mode, value,
                                     freshId<DataImpl::DataId>())
                .id;
        };
        const auto visibility = add("Visibility", Data::Mode::Animation, 2);
        basic.visibility = visibility;
        DataImpl::addLinkByStandardDescriptionName("Enum ObjectVisibility", visibility,
                                                   dataEditor.descriptionStorageRef());
        basic.selectable = add("Selectable", Data::Mode::Static, true);
        basic.type_selectable = add("Type Selectable", Data::Mode::Static, std::string("Basic"));
        basic.display_in_outliner = add("Display in Outliner", Data::Mode::Static, true);
        const auto customSelectable = add("Custom Selectable", Data::Mode::Static, 0);
        basic.custom_selectable = customSelectable;
        DataImpl::addLinkByStandardDescriptionName("Enum CustomSelectionPolicy", customSelectable,
                                                   dataEditor.descriptionStorageRef());
    };
    return addObject(behaviourEditor, layers, topLayer, name, parentGroupId, fill, objectId);
}

Impl::ObjectId ModelEditorBaseImpl::addObject(BehaviourEditor& behaviourEditor, layers::Layers* layers,
                                              const TopLayer& topLayer, const std::string& name,
                                              const GroupId& parentGroupId, const FillBasic& fillBasic,
                                              const ObjectId& objectId) {
    if (objectId.isNull()) throw std::runtime_error("addObject: can not create object with null id");
    Topology& topology = behaviourEditor.topologyRef();
    ModelObject record;
    record.id = objectId;
    record.name = name;
    if (!topology.objects().insert(record).second) {
        throw std::runtime_error(fmt::format("addObject: object with id {} already exists", objectId));
    }
    auto& rig = topology.hierarchyUpdate();
    rig.setNodeToGroup(parentGroupId, objectNode(objectId));
    const GroupId objectGroup = rig.newGroup(name, freshId<GroupId>()).id;
    rig.objects.insert(hu::Object{objectId, objectGroup});

    if (layers != nullptr) {
        const Guid layerId = topLayer ? topLayer() : layers::Viewer(*layers).defaultLayerId();
        layers->layers.insertObjId(objectId, layerId);
    }

    const GroupId basicGroup = rig.newGroup("Basic update", freshId<GroupId>()).id;
    rig.setNodeToGroup(objectGroup, hu::NodeId(std::in_place_index<0>, basicGroup));

    auto basic = std::make_unique<behaviour::Basic>();
    basic->id = freshId<common::GenericId<Behaviour>>();
    fillBasic(*basic, basicGroup);
    behaviourEditor.addBehaviour(objectId, std::move(basic));
    return objectId;
}

void ModelEditorBaseImpl::setObjectName(Topology& topology, const ObjectId& objectId, const std::string& name) {
    auto& objects = topology.objects();
    const auto& byId = objects.get<index::byId>();
    const auto found = byId.find(objectId);
    if (found == byId.end()) {
        throw std::runtime_error(fmt::format("setObjectName: couldn't find object with id {}", objectId));
    }
    objects.modify(found, [&](ModelObject& object) { object.name = name; });
    auto& rig = topology.hierarchyUpdate();
    const GroupId group = rig.objectById(objectId).rootGroupId;
    hu::GroupsModifier(rig, false).modify(group, [&](hu::Group& stored) { stored.name = name; });
}

void ModelEditorBaseImpl::setObjectTypeName(DataEditor& dataEditor, const ObjectId& objectId,
                                            const std::string& typeName) {
    Topology& topology = dataEditor.topologyRef();
    auto& objects = topology.objects();
    const auto& byId = objects.get<index::byId>();
    const auto found = byId.find(objectId);
    if (found == byId.end()) throw std::runtime_error(fmt::format("Object with id {} doesn't exist", objectId));
    objects.modify(found, [&](ModelObject& object) { object.typeName = typeName; });

    const auto& byTypeAndObject = topology.behaviours().get<index::byTypeAndObjectId>();
    const auto basic = byTypeAndObject.find(std::make_pair(std::type_index(typeid(behaviour::Basic)), objectId));
    if (basic == byTypeAndObject.end()) return;
    const common::GenericId<Data> mirror = static_cast<const behaviour::Basic&>(**basic).type_selectable;
    if (mirror.isNull()) return;
    dataEditor.setDataValue(mirror, Data::Value(typeName));
}

void ModelEditorBaseImpl::deleteObjects(BehaviourEditor& behaviourEditor, DataEditor& dataEditor,
                                        layers::Layers* layers, const ObjectIds& objectIds, bool closeConnections) {
    // Settings are deleted through the layers, well after rig nodes, behaviours and data:
    // refuse before anything changes.
    if (dataEditor.layersPtr() == nullptr) throw common::ZvkException("DataEditor has to comprise layers");
    Topology& topology = behaviourEditor.topologyRef();
    const ObjectIds doomed = deletionSet(topology, objectIds);
    if (closeConnections) hu::closeOutputConnections(topology, dataEditor.settingsBufferRef(), doomed);

    topology.hierarchyUpdate().removeObjects(doomed);
    BehaviourEditorBaseImpl::deleteBehaviours(topology, doomed);
    deleteSources(dataEditor, doomed);
    cleanLayers(layers, doomed, topology);

    const auto owners = settingOwnersByRank(topology);
    topology.objects().eraseIf<index::Sequence>(
        [&](const ModelObject& object) { return doomed.count(object.id) != 0; });
    if (layers != nullptr) rekeyLayers(*layers, topology, owners);
}

void ModelEditorBaseImpl::deleteSources(DataEditor& dataEditor, const ObjectIds& objectIds) {
    dataEditor.deleteDataForObjects(objectIds);
    dataEditor.deleteSettingsForObjects(objectIds);
}

void ModelEditorBaseImpl::cleanLayers(layers::Layers* layers, const ObjectIds& objectIds, const Topology& topology) {
    if (layers == nullptr) return;
    auto& container = layers->layers;
    std::vector<ObjectId> placed;
    for (const ObjectId& objectId : objectIds) {
        if (container.hasObjId(objectId)) placed.push_back(objectId);
    }
    container.eraseObjIds(placed, [&](const ObjectId& objectId) { return objectRank(topology, objectId); });
}

void ModelEditorBaseImpl::moveObjectsToLayer(const Topology& topology, layers::Layers* layers,
                                             const std::vector<ObjectId>& objectIds, const Guid& layerId) {
    if (layers == nullptr) throw common::ZvkException("ModelEditor::moveObjectsToLayer: no layers!");
    layers::Editor(*layers).moveObjIds(objectIds, layerId, topology, true);
}

void ModelEditorBaseImpl::initDefaultConstants(DataEditor& dataEditor) {
    const auto data = [&](const std::string& name, const Data::Value& value) {
        dataEditor.addConstantData(name, value, freshId<common::GenericId<Data>>());
    };
    const auto setting = [&](const std::string& name, const Setting::Value& value) {
        dataEditor.addConstantSetting(name, value, freshId<common::GenericId<Setting>>());
    };
    data("bool default", false);
    data("int default", 0);
    data("0.0", 0.0f);
    data("1.0", 1.0f);
    data("-1.0", -1.0f);
    data("vector3f zero", Eigen::Vector3f(0, 0, 0));
    data("vector3f ones", Eigen::Vector3f(1, 1, 1));
    data("unit x", Eigen::Vector3f(1, 0, 0));
    data("unit y", Eigen::Vector3f(0, 1, 0));
    data("unit z", Eigen::Vector3f(0, 0, 1));
    data("rotation identity", math::Rotation());
    data("matrix3f identity", Eigen::Matrix3f::Identity().eval());
    data("matrix4f identity", Eigen::Matrix4f::Identity().eval());
    data("quaternionf identity", Eigen::Quaternionf::Identity());
    data("string default", std::string());
    data("vector3b zero", common::Vector3b(false, false, false));
    setting("true", true);
    setting("false", false);
    for (int value = -1; value <= 9; ++value) setting(std::to_string(value), static_cast<std::int8_t>(value));
}

ModelEditorBaseImpl::GroupId ModelEditorBaseImpl::rootGroupId(const Topology& topology) {
    return topology.hierarchyUpdate().root_group_id;
}

DataEditor ModelEditorBaseImpl::dataEditor(Topology& topology, Data_value_storage& staticFrame,
                                           Animation_frames& animationFrames, SettingsBuffer& settingsBuffer,
                                           descriptions::Storage* descriptionStorage, layers::Layers* layers) {
    return DataEditor(topology, staticFrame, animationFrames, settingsBuffer, descriptionStorage,
                      layers != nullptr ? &layers->layers : nullptr);
}

layers::Editor ModelEditorBaseImpl::layersEditor(layers::Layers* layers) {
    if (layers == nullptr) throw common::ZvkException("ModelEditor::getLayersEditor: no layers!");
    return layers::Editor(*layers);
}

}  // namespace domain::scene::model
