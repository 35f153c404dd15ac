#include "domain/scene/scene_copier.h"

#include <tuple>
#include <utility>
#include <vector>

#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/merge/merge_model.h"
#include "domain/scene/merge/value_slots.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/scene.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update_utils.h"
#include "logger/scoped_logger.h"

namespace domain::scene {

namespace {

namespace hu = hierarchy_update;
using model::Data;
using model::Setting;
using ObjectId = common::GenericId<model::ModelObject>;
using AttributeSet = std::unordered_set<hu::AttributeId, hu::AttributeIdHash>;

// Ids in first-met order, each once: the order fixes ranks in the copy.
template <class Id>
class OrderedIds {
public:
    void add(const Id& id) {
        if (seen_.insert(id).second) order_.push_back(id);
    }
    const std::vector<Id>& order() const { return order_; }

private:
    std::unordered_set<Id> seen_;
    std::vector<Id> order_;
};

template <class Storage>
auto tablesOf(Storage& layer) {
    using Table = std::conditional_t<std::is_const_v<Storage>, const layers::SettingsValues, layers::SettingsValues>;
    std::vector<Table*> tables;
    for (auto& [frame, section] : layer.sections) {
        tables.push_back(&section.key.settingsValues);
        tables.push_back(&section.interval.settingsValues);
    }
    for (auto& cycle : layer.cycles) tables.push_back(&cycle.following_interval.settingsValues);
    return tables;
}

void addGroupPins(const hu::Group& group, AttributeSet& out, AttributeSet& in) {
    for (const auto* pins : {&group.inputs, &group.outputs}) {
        for (const auto& pin : pins->get<domain::index::Sequence>()) {
            const hu::AttributeId id = hu::GroupAttributeId{group.id, pin.id};
            out.insert(id);
            in.insert(id);
        }
    }
}

void copyGroups(const hu::HierarchyUpdate& rig, const ScenesIds& ids, hu::HierarchyUpdate& into) {
    hu::GroupsModifier modifier(into, true);
    auto& groups = modifier.groups();
    for (const hu::GroupId& id : ids.groups) groups.insert(rig.groupById(id));
    for (const auto& [id, info] : ids.group_infos) {
        if (id != ids.root_group) groups.insert(rig.groupById(id));
    }
    if (!ids.root_group.isNull()) {
        std::vector<hu::NodeId> nodes;
        if (const auto root = ids.group_infos.find(ids.root_group); root != ids.group_infos.end()) {
            nodes.insert(nodes.end(), root->second.datas.begin(), root->second.datas.end());
            nodes.insert(nodes.end(), root->second.settings.begin(), root->second.settings.end());
            nodes.insert(nodes.end(), root->second.regular_funcs.begin(), root->second.regular_funcs.end());
            nodes.insert(nodes.end(), root->second.settings_funcs.begin(), root->second.settings_funcs.end());
        }
        for (const hu::NodeId& node : rig.groupById(ids.root_group).nodes.get<domain::index::Sequence>()) {
            const auto* sub = std::get_if<hu::GroupId>(&node);
            if (sub != nullptr && ids.group_infos.contains(*sub)) nodes.push_back(node);
        }
        modifier.modify(ids.root_group, [&](hu::Group& g) {
            for (const hu::NodeId& node : nodes) g.nodes.insert(node);
        });
    }
    for (const hu::GroupId& id : ids.groups) {
        modifier.modify(id, [&](hu::Group& g) {
            g.nodes.get<domain::index::Sequence>().remove_if([&](const hu::NodeId& node) {
                if (const auto* sub = std::get_if<hu::GroupId>(&node)) return !ids.groups.contains(*sub);
                if (const auto* object = std::get_if<hu::ObjectId>(&node)) return !ids.objects.contains(*object);
                return false;
            });
        });
    }
}

void copyAnimationSettingBytes(const Scene& scene, const Setting& setting, SimpleScene& target) {
    const model::Topology& topology = scene.getTopology();
    const layers::Layers& sceneLayers = scene.get_layers();
    const Guid layerId = sceneLayers.layers.layerIdByObjId(setting.objectId);
    const auto from = tablesOf(sceneLayers.layers.at(layerId));
    const auto into = tablesOf(target.layers.layers.at(layerId));
    const auto fromObject = static_cast<std::int32_t>(model::access::type_rank::get(setting.objectId, topology));
    const auto intoObject = static_cast<std::int32_t>(model::access::type_rank::get(setting.objectId, target.topology));
    const auto fromRank = model::access::type_rank::get(setting.id, topology);
    const auto intoRank = model::access::type_rank::get(setting.id, target.topology);
    for (std::size_t t = 0; t < from.size() && t < into.size(); ++t) {
        const std::byte byte = from[t]->at(fromObject).at(fromRank);
        auto& bytes = (*into[t])[intoObject];
        if (bytes.size() <= intoRank) bytes.resize(intoRank + 1);
        bytes[intoRank] = byte;
    }
}

}  // namespace

void sceneToSimpleScene(const Scene& scene, const ScenesIds& ids, std::uint64_t frameCount, SimpleScene& target,
                        std::optional<bool> convertible) {
    const model::Topology& topology = scene.getTopology();
    const hu::HierarchyUpdate& rig = topology.hierarchyUpdate();
    hu::HierarchyUpdate& into = target.topology.hierarchyUpdate();

    for (const auto& [group, info] : ids.group_infos) {
        for (const auto& id : info.regular_funcs) into.regular_functions.insert(rig.regularFunctionById(id));
    }
    for (const auto& [group, info] : ids.group_infos) {
        for (const auto& id : info.settings_funcs) {
            hu::SettingFunction copy = rig.settingFunctionById(id);
            if (convertible) copy.is_convertible = *convertible;
            into.setting_functions.insert(std::move(copy));
        }
    }
    copyGroups(rig, ids, into);

    AttributeSet out;
    AttributeSet in;
    for (const auto& [group, info] : ids.group_infos) {
        for (const auto& id : info.regular_funcs) {
            const hu::RegularFunction& function = rig.regularFunctionById(id);
            for (auto& a : hu::getAttributesRegularFunction(function, common::Direction::Out)) out.insert(a);
            for (auto& a : hu::getAttributesRegularFunction(function, common::Direction::In)) in.insert(a);
            in.insert(hu::ActivityAttributeId{id});
        }
        for (const auto& id : info.settings_funcs) {
            const hu::SettingFunction& function = rig.settingFunctionById(id);
            for (auto& a : hu::getAttributesSettingFunction(function, common::Direction::Out)) out.insert(a);
            for (auto& a : hu::getAttributesSettingFunction(function, common::Direction::In)) in.insert(a);
        }
        for (const auto& id : info.datas) {
            out.insert(hu::RegularDataAttributeId{id});
            out.insert(hu::ActualityAttributeId{id});
            in.insert(hu::RegularDataAttributeId{id});
        }
        for (const auto& id : info.settings) out.insert(hu::SettingDataAttributeId{id});
        if (group != ids.root_group) addGroupPins(rig.groupById(group), out, in);
    }
    for (const hu::GroupId& group : ids.groups) addGroupPins(rig.groupById(group), out, in);

    OrderedIds<common::GenericId<Data>> constantData;
    OrderedIds<common::GenericId<Setting>> constantSettings;
    for (const hu::Connection& connection : rig.connections.get<domain::index::Sequence>()) {
        if (!in.contains(connection.destination)) continue;
        if (!out.contains(connection.source)) {
            if (const auto* data = std::get_if<hu::ConstantDataAttributeId>(&connection.source)) {
                constantData.add(data->attribute_id);
            } else if (const auto* setting = std::get_if<hu::ConstantSettingAttributeId>(&connection.source)) {
                constantSettings.add(setting->attribute_id);
            } else if (!std::holds_alternative<hu::ExternalPropertyAttributeId>(connection.source)) {
                continue;
            }
        }
        into.connections.insert(connection);
    }

    OrderedIds<common::GenericId<Data>> data;
    for (const auto& [group, info] : ids.group_infos) {
        for (const auto& id : info.datas) data.add(id);
    }
    for (const auto& id : constantData.order()) data.add(id);
    for (const auto& id : data.order()) target.topology.data().insert(model::access::data::get(id, topology));

    OrderedIds<common::GenericId<Setting>> settings;
    for (const auto& [group, info] : ids.group_infos) {
        for (const auto& id : info.settings) settings.add(id);
    }
    for (const auto& id : constantSettings.order()) settings.add(id);
    for (const auto& id : settings.order())
        target.topology.settings().insert(model::access::setting::get(id, topology));
    for (const auto& id : settings.order()) {
        const Setting& setting = model::access::setting::get(id, topology);
        if (setting.mode == Setting::Mode::Static) {
            target.settings.push_back(model::access::setting_value::getRaw(id, topology, scene.getSettings()));
        } else {
            copyAnimationSettingBytes(scene, setting, target);
        }
    }

    ValueSlots animated;
    ValueSlots statics;
    for (const auto& id : data.order()) {
        const Data& from = model::access::data::get(id, topology);
        const Data& copy = model::access::data::get(id, target.topology);
        const std::size_t fromRank = topology.data().rank<model::data_type_rank_tag>(from);
        const std::size_t toRank = target.topology.data().rank<model::data_type_rank_tag>(copy);
        if (from.mode == Data::Mode::Animation) animated.add(from.type, fromRank, toRank);
        if (from.mode == Data::Mode::Static) statics.add(from.type, fromRank, toRank);
    }
    model::shape_storage(target.topology, Data::Mode::Static, target.statics);
    const model::Data_value_storage prototype = model::animation_frame_prototype(target.topology);
    target.animation.resize(frameCount);
    const model::Animation_frames& frames = scene.get_animation();
    for (std::uint64_t i = 0; i < frameCount; ++i) animated.extend(frames.at(i), target.animation[i], prototype);
    statics.copy(scene.getStatics(), target.statics);

    target.descriptions.copyFrom(scene.getDescriptionStorage());
}

SimpleScene copyParts(const Scene& scene, const ScenesIds& ids,
                      const std::unordered_set<hu::NodeId, hu::NodeIdHash>& rootNodes,
                      std::optional<bool> convertible) {
    SimpleScene result;
    const model::Topology& topology = scene.getTopology();
    const hu::HierarchyUpdate& rig = topology.hierarchyUpdate();

    const layers::Layers& sceneLayers = scene.get_layers();
    result.layers = sceneLayers;
    for (auto& [id, layer] : result.layers.layers.layerById) layer.obj_ids.clear();
    // Only the piece's objects stay mapped: the rest are not in the copy.
    result.layers.layers.layerIdByObject.clear();
    for (const ObjectId& object : ids.objects) {
        const Guid layer = sceneLayers.layers.layerIdByObjIdOrNull(object);
        if (layer.isNull()) {
            VK_LOG(Warning) << "Layer for object " << object << " is not found";
            continue;
        }
        result.layers.layers.at(layer).obj_ids.insert(object);
        result.layers.layers.layerIdByObject.emplace(object, layer);
    }
    const std::function<void(const Guid&)> prune = [&](const Guid& folderId) {
        layers::Folder& folder = result.layers.folders.at(folderId);
        for (const Guid& child : folder.childrenIds()) {
            if (result.layers.folders.contains(child)) {
                prune(child);
                if (result.layers.folders.at(child).isEmpty()) folder.eraseChild(child);
            } else if (const auto layer = result.layers.layers.layerById.find(child);
                       layer != result.layers.layers.layerById.end() && layer->second.obj_ids.empty()) {
                folder.eraseChild(child);
            }
        }
    };
    if (!result.layers.root_id.isNull()) prune(result.layers.root_id);

    for (const auto& object : topology.objects().get<domain::index::Sequence>()) {
        if (ids.objects.contains(object.id)) result.topology.objects().insert(object);
    }
    hu::HierarchyUpdate& into = result.topology.hierarchyUpdate();
    for (const hu::Object& entry : rig.objects.get<domain::index::Sequence>()) {
        if (ids.objects.contains(entry.id)) into.objects.insert(entry);
    }
    for (const auto& [group, info] : ids.group_infos) {
        for (const auto& id : info.datas) {
            const auto& nodes = rig.datas.get<domain::index::byId>();
            if (const auto node = nodes.find(id); node != nodes.end()) into.datas.insert(*node);
        }
        for (const auto& id : info.settings) {
            const auto& nodes = rig.settings.get<domain::index::byId>();
            if (const auto node = nodes.find(id); node != nodes.end()) into.settings.insert(*node);
        }
    }

    const auto& sceneObjects = topology.objects().get<domain::index::Sequence>();
    for (auto& [id, layer] : result.layers.layers.layerById) {
        for (layers::SettingsValues* table : tablesOf(layer)) {
            layers::SettingsValues rekeyed;
            for (auto& [rank, bytes] : *table) {
                const ObjectId object = sceneObjects.at(static_cast<std::size_t>(rank)).id;
                if (!ids.objects.contains(object)) continue;
                const auto key = static_cast<std::int32_t>(model::access::type_rank::get(object, result.topology));
                rekeyed.insert_or_assign(key, std::move(bytes));
            }
            *table = std::move(rekeyed);
        }
    }

    const auto& behaviourIds = topology.behaviours().get<domain::index::byId>();
    for (const auto& id : ids.behaviours) {
        if (const auto found = behaviourIds.find(id); found != behaviourIds.end()) {
            result.topology.behaviours().insert(*found);
        }
    }
    auto& behaviours = result.topology.behaviours();
    const auto& copiedObjects = result.topology.objects().get<domain::index::byId>();
    std::vector<common::GenericId<model::Behaviour>> orphans;
    for (const auto& holder : behaviours.get<domain::index::Sequence>()) {
        const auto* basic = dynamic_cast<const model::behaviour::Basic*>(holder.get());
        if (basic != nullptr && !basic->parent.isNull() && copiedObjects.find(basic->parent) == copiedObjects.end()) {
            orphans.push_back(basic->id);
        }
    }
    for (const auto& id : orphans) {
        const auto& byId = behaviours.get<domain::index::byId>();
        behaviours.modify(byId.find(id), [](model::detail::BehaviourPtr& holder) {
            static_cast<model::behaviour::Basic&>(holder.detach()).parent = ObjectId();
        });
    }

    {
        hu::GroupsModifier modifier(into, true);
        auto& groups = modifier.groups();
        groups.eraseIf<domain::index::Sequence>([&](const hu::Group& g) { return g.id == into.root_group_id; });
        const hu::Group& sceneRoot = rig.groupById(rig.root_group_id);
        hu::Group root = sceneRoot;
        root.nodes.clear();
        for (const hu::NodeId& node : sceneRoot.nodes.get<domain::index::Sequence>()) {
            if (!std::holds_alternative<hu::GroupId>(node) && !std::holds_alternative<hu::ObjectId>(node)) {
                root.nodes.insert(node);
            }
        }
        for (const hu::NodeId& node : rootNodes) root.nodes.insert(node);
        into.root_group_id = root.id;
        groups.insert(std::move(root));
    }

    sceneToSimpleScene(scene, ids, scene.get_animation().size(), result, convertible);

    const DataClustersSource& clusters = topology.dataClusters();
    DataClustersSource& copied = result.topology.dataClusters();
    std::unordered_set<int> collected;
    const auto& byData = clusters.datas.get<DataClustersSource::byDataId>();
    for (const Data& data : result.topology.data().get<domain::index::Sequence>()) {
        if (data.mode != Data::Mode::Animation) continue;
        if (const auto entry = byData.find(data.id); entry != byData.end()) {
            copied.datas.insert(*entry);
            collected.insert(entry->clusterId);
        }
    }
    for (const int id : collected) {
        if (const auto name = clusters.names.find(id); name != clusters.names.end()) copied.names.insert(*name);
    }
    for (const auto& edge : clusters.edges) {
        if (collected.contains(edge.first) && collected.contains(edge.second)) copied.edges.push_back(edge);
    }

    assets::copyAssetManager(result.assets, scene.getAssetsManager());
    return result;
}

void merge_model(model::Topology& target, model::Data_value_storage& targetStatics,
                 model::Animation_frames& targetAnimation, model::SettingsBuffer& targetSettings,
                 layers::Layers& targetLayers, const Scene& source) {
    merge_model(target, targetStatics, targetAnimation, targetSettings, targetLayers, source.getTopology(),
                source.getStatics(), source.get_animation(), source.getSettings(), source.get_layers(), {}, {});
}

}  // namespace domain::scene
