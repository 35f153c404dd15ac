#include "domain/scene/merge/regenerate_ids.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/uuid/random_generator.hpp>
#include <rttr/type>

#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/merge/value_slots.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviour_fields_topology.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "logger/scoped_logger.h"

namespace domain::scene {

namespace {

namespace hu = hierarchy_update;
using model::Data;
using model::Setting;
using ObjectId = common::GenericId<model::ModelObject>;
using DataId = common::GenericId<Data>;
using SettingId = common::GenericId<Setting>;
using BehaviourId = common::GenericId<model::Behaviour>;

// A new random (version 4) id. A paste renews thousands of ids; a system call per id, as
// Guid::generateGuid makes, would take a tenth of its time. One seeded generator per thread.
Guid freshGuid() {
    thread_local boost::uuids::random_generator_mt19937 generator;
    return Guid(generator());
}

template <class Id>
Id fresh() {
    return Id(freshGuid());
}

template <class Map, class Key>
auto translated(const Map& map, const Key& key) -> std::optional<typename Map::mapped_type> {
    const auto found = map.find(key);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

// Owner of a renewed data or setting: the renewed owner, the parent for an owner outside
// the piece, none for none.
ObjectId ownerOf(const ObjectId& owner, const OldToNewIds& ids, const ObjectId& parent) {
    if (owner.isNull()) return owner;
    if (auto mapped = translated(ids.objects, owner)) return *mapped;
    return parent;
}

std::vector<const Setting*> settingsInOrder(const model::Topology& topology) {
    std::vector<const Setting*> result;
    for (const auto mode : {Setting::Mode::Static, Setting::Mode::Animation}) {
        const auto& bucket = topology.settings().bucket<model::setting_mode_rank_tag>(mode);
        result.insert(result.end(), bucket.begin(), bucket.end());
    }
    return result;
}

void clearSettingBytes(layers::Layer& layer) {
    for (auto& [frame, section] : layer.sections) {
        section.key.settingsValues.clear();
        section.interval.settingsValues.clear();
    }
    for (auto& cycle : layer.cycles) cycle.following_interval.settingsValues.clear();
}

// The per-object byte tables of a layer in one fixed order: each section's key and
// interval, then each cycle's following interval.
template <class LayerRef>
auto tablesOf(LayerRef& layer) {
    using Table = std::conditional_t<std::is_const_v<LayerRef>, const layers::SettingsValues, layers::SettingsValues>;
    std::vector<Table*> tables;
    for (auto& [frame, section] : layer.sections) {
        tables.push_back(&section.key.settingsValues);
        tables.push_back(&section.interval.settingsValues);
    }
    for (auto& cycle : layer.cycles) tables.push_back(&cycle.following_interval.settingsValues);
    return tables;
}

void renewLayers(const SimpleScene& source, SimpleScene& result, OldToNewIds& ids, bool wrap) {
    const layers::Layers& from = source.layers;
    layers::Layers& into = result.layers;
    for (const auto& [id, folder] : from.folders) ids.folders.emplace(id, freshGuid());
    for (const auto& [id, layer] : from.layers.layerById) ids.layers.emplace(id, freshGuid());
    into.root_id = ids.folders.at(from.root_id);
    for (const auto& [id, folder] : from.folders) {
        layers::Folder copy;
        copy.header = folder.header;
        copy.header.id = ids.folders.at(id);
        if (!folder.header.parent.isNull()) copy.header.parent = ids.folders.at(folder.header.parent);
        for (const Guid& child : folder.childrenIds()) {
            if (auto sub = translated(ids.folders, child)) {
                copy.insertChild(*sub, std::nullopt);
            } else if (auto layer = translated(ids.layers, child)) {
                copy.insertChild(*layer, std::nullopt);
            } else {
                VK_LOG(Warning) << "We have a problem with layers";
            }
        }
        into.folders.emplace(copy.header.id, std::move(copy));
    }
    for (const auto& [id, layer] : from.layers.layerById) {
        layers::Layer copy = layer;
        copy.header.id = ids.layers.at(id);
        if (!layer.header.parent.isNull()) copy.header.parent = ids.folders.at(layer.header.parent);
        copy.obj_ids.clear();
        for (const ObjectId& object : layer.obj_ids) {
            if (auto mapped = translated(ids.objects, object)) copy.obj_ids.insert(*mapped);
        }
        clearSettingBytes(copy);
        into.layers.insert(std::move(copy));
    }

    const model::Topology& oldTopology = source.topology;
    const model::Topology& newTopology = result.topology;
    for (const Setting* setting :
         oldTopology.settings().bucket<model::setting_mode_rank_tag>(Setting::Mode::Animation)) {
        const auto newObject = translated(ids.objects, setting->objectId);
        if (!newObject) continue;
        const Guid newLayerId = into.layers.layerIdByObjIdOrNull(*newObject);
        const Guid oldLayerId = from.layers.layerIdByObjIdOrNull(setting->objectId);
        if (newLayerId.isNull() || oldLayerId.isNull()) continue;
        const auto oldObjectRank =
            static_cast<std::int32_t>(model::access::type_rank::get(setting->objectId, oldTopology));
        const auto newObjectRank = static_cast<std::int32_t>(model::access::type_rank::get(*newObject, newTopology));
        const auto oldSettingRank = model::access::type_rank::get(*setting, oldTopology);
        const auto newSettingRank = model::access::type_rank::get(ids.settings.at(setting->id), newTopology);
        const std::size_t count = oldTopology.settings()
                                      .bucket<domain::index::setting_type_rank_tag>(
                                          std::make_pair(Setting::Mode::Animation, setting->objectId))
                                      .size();
        const auto newTables = tablesOf(into.layers.at(newLayerId));
        for (layers::SettingsValues* table : newTables) (*table)[newObjectRank].resize(count);
        const auto oldTables = tablesOf(from.layers.at(oldLayerId));
        for (std::size_t t = 0; t < oldTables.size() && t < newTables.size(); ++t) {
            const auto entry = oldTables[t]->find(oldObjectRank);
            if (entry == oldTables[t]->end()) break;
            (*newTables[t])[newObjectRank].at(newSettingRank) = entry->second.at(oldSettingRank);
        }
    }

    if (wrap) {
        layers::Folder top;
        top.header.id = freshGuid();
        top.header.name = "any name";
        top.insertChild(into.root_id, std::nullopt);
        into.folders.at(into.root_id).header.parent = top.header.id;
        into.root_id = top.header.id;
        into.folders.emplace(top.header.id, std::move(top));
    }
}

template <class Id>
void renewId(Id& id, const std::unordered_map<Id, Id>& map) {
    if (auto mapped = translated(map, id)) id = *mapped;
}

// A data or setting id may also name a group pin (a behaviour can point at a pin).
template <class Id>
void renewIdOrPin(Id& id, const std::unordered_map<Id, Id>& map, const OldToNewIds& ids) {
    if (auto mapped = translated(map, id)) {
        id = *mapped;
    } else if (auto pin = translated(ids.group_attributes, id.guid())) {
        id = Id(*pin);
    }
}

void renewBehaviourProperties(model::Behaviour& behaviour, const OldToNewIds& ids) {
    const rttr::instance instance(behaviour);
    for (const rttr::property& property : behaviour.get_type().get_properties()) {
        const std::size_t kind = model::behaviourPropertyKind(property.get_type());
        const auto single = [&]<class Id>(auto&& renew) {
            Id id = property.get_value(instance).template get_value<Id>();
            const Id before = id;
            renew(id);
            if (id != before) property.set_value(instance, id);
        };
        const auto range = [&]<class Id>(auto&& renew) {
            if (auto* list = property.get_value(instance).template get_value<std::vector<Id>*>()) {
                for (Id& id : *list) renew(id);
            }
        };
        const auto data = [&](DataId& id) { renewIdOrPin(id, ids.datas, ids); };
        const auto setting = [&](SettingId& id) { renewIdOrPin(id, ids.settings, ids); };
        const auto behaviourId = [&](BehaviourId& id) { renewId(id, ids.behaviours); };
        const auto object = [&](ObjectId& id) { renewId(id, ids.objects); };
        switch (kind) {
            case 3:
                single.template operator()<DataId>(data);
                break;
            case 4:
                single.template operator()<SettingId>(setting);
                break;
            case 5:
                single.template operator()<BehaviourId>(behaviourId);
                break;
            case 6:
                single.template operator()<ObjectId>(object);
                break;
            case 9:
                range.template operator()<DataId>(data);
                break;
            case 10:
                range.template operator()<SettingId>(setting);
                break;
            case 11:
                range.template operator()<BehaviourId>(behaviourId);
                break;
            case 12:
                range.template operator()<ObjectId>(object);
                break;
            default:
                break;
        }
    }
}

hu::Group::Attributes renewPins(const hu::Group::Attributes& pins, OldToNewIds& ids) {
    hu::Group::Attributes renewed;
    for (const auto& pin : pins.get<domain::index::Sequence>()) {
        const Guid id = ids.group_attributes.emplace(pin.id, freshGuid()).first->second;
        renewed.insert({id, pin.name});
    }
    return renewed;
}

void renewRigGraph(const hu::HierarchyUpdate& from, hu::HierarchyUpdate& into, OldToNewIds& ids) {
    hu::GroupsModifier modifier(into, true);
    auto& groups = modifier.groups();
    groups.eraseIf<domain::index::Sequence>([&](const hu::Group& g) { return g.id == into.root_group_id; });
    for (const hu::Group& g : from.groups.get<domain::index::Sequence>())
        ids.groups.emplace(g.id, fresh<hu::GroupId>());
    into.root_group_id = ids.groups.at(from.root_group_id);
    for (const hu::Group& g : from.groups.get<domain::index::Sequence>()) {
        hu::Group copy(g.name, ids.groups.at(g.id));
        copy.position = g.position;
        copy.externalPosition = g.externalPosition;
        copy.inPosition = g.inPosition;
        copy.outPosition = g.outPosition;
        for (const hu::NodeId& node : g.nodes.get<domain::index::Sequence>()) {
            std::optional<hu::NodeId> renewed;
            if (const auto* group = std::get_if<hu::GroupId>(&node)) {
                renewed = ids.groups.at(*group);
            } else if (const auto* function = std::get_if<hu::HyperedgeId>(&node)) {
                renewed = ids.regular_funcs.at(*function);
            } else if (const auto* data = std::get_if<hu::DataId>(&node)) {
                renewed = ids.datas.at(*data);
            } else if (const auto* settingFunction = std::get_if<hu::SettingFunctionId>(&node)) {
                renewed = ids.settings_funcs.at(*settingFunction);
            } else if (const auto* setting = std::get_if<hu::SettingId>(&node)) {
                renewed = ids.settings.at(*setting);
            } else if (const auto* object = std::get_if<hu::ObjectId>(&node)) {
                if (auto mapped = translated(ids.objects, *object)) renewed = *mapped;
            }
            if (renewed) copy.nodes.insert(*renewed);
        }
        copy.inputs = renewPins(g.inputs, ids);
        copy.outputs = renewPins(g.outputs, ids);
        groups.insert(std::move(copy));
    }
}

template <std::size_t... I>
bool sameShape(const model::Data_value_storage& a, const model::Data_value_storage& b, std::index_sequence<I...>) {
    return ((std::get<I>(a).size() == std::get<I>(b).size()) && ...);
}

// Fills the result's values; with shareFrames, frames that would come out equal to the
// source's are left out (result's animation empty) and true is returned.
bool renewValues(const SimpleScene& source, SimpleScene& result, const OldToNewIds& ids, bool shareFrames) {
    const model::Topology& from = source.topology;
    model::Topology& into = result.topology;
    ValueSlots animated;
    ValueSlots statics;
    const auto& clusters = from.dataClusters().datas.get<DataClustersSource::byDataId>();
    for (const Data& data : from.data().get<domain::index::Sequence>()) {
        if (data.mode == Data::Mode::Temporary) continue;
        const DataId renewed = ids.datas.at(data.id);
        const Data& copy = model::access::data::get(renewed, into);
        const std::size_t fromRank = from.data().rank<model::data_type_rank_tag>(data);
        const std::size_t toRank = into.data().rank<model::data_type_rank_tag>(copy);
        if (data.mode == Data::Mode::Static) {
            statics.add(data.type, fromRank, toRank);
            continue;
        }
        animated.add(data.type, fromRank, toRank);
        if (const auto entry = clusters.find(data.id); entry != clusters.end()) {
            into.dataClusters().datas.insert({renewed, entry->clusterId});
        }
    }
    into.dataClusters().names = from.dataClusters().names;
    into.dataClusters().edges = from.dataClusters().edges;

    model::shape_storage(into, Data::Mode::Static, result.statics);
    statics.copy(source.statics, result.statics);
    result.animation.clear();
    // The renewed data keep the source's order, so their slots usually match and the
    // frames copy whole.
    const bool whole = animated.identity();
    const model::Data_value_storage prototype = model::animation_frame_prototype(into);
    const auto shaped = [&](const model::Data_value_storage& frame) {
        return sameShape(frame, prototype, std::make_index_sequence<ValueSlots::kTypes>{});
    };
    if (shareFrames && whole && std::all_of(source.animation.begin(), source.animation.end(), shaped)) return true;
    for (const model::Data_value_storage& frame : source.animation) {
        if (whole) {
            result.animation.push_back(frame);
            model::shape_storage(into, Data::Mode::Animation, result.animation.back());
        } else {
            animated.extend(frame, result.animation.emplace_back(), prototype);
        }
    }
    return false;
}

RenewedScene renew(const SimpleScene& source, OldToNewIds& ids, const ObjectId& parentObject, bool wrap,
                   bool shareFrames) {
    RenewedScene renewed;
    SimpleScene& result = renewed.scene;
    const model::Topology& from = source.topology;
    model::Topology& into = result.topology;

    model::reserveObjects(into, from.objects().size());
    for (const auto& object : from.objects().get<domain::index::Sequence>()) {
        model::ModelObject copy = object;
        copy.id = ids.objects.emplace(object.id, fresh<ObjectId>()).first->second;
        into.objects().insert(std::move(copy));
    }
    model::reserveData(into, from.data().size());
    for (const Data& data : from.data().get<domain::index::Sequence>()) {
        Data copy = data;
        copy.id = ids.datas.emplace(data.id, fresh<DataId>()).first->second;
        copy.objectId = ownerOf(data.objectId, ids, parentObject);
        into.data().insert(std::move(copy));
    }
    model::reserveSettings(into, from.settings().size());
    for (const Setting* setting : settingsInOrder(from)) {
        Setting copy = *setting;
        copy.id = ids.settings.emplace(setting->id, fresh<SettingId>()).first->second;
        copy.objectId = ownerOf(setting->objectId, ids, parentObject);
        if (setting->mode == Setting::Mode::Static) {
            result.settings.push_back(model::access::setting_value::getRaw(setting->id, from, source.settings));
        }
        into.settings().insert(std::move(copy));
    }
    for (const auto& behaviour : from.behaviours().get<domain::index::Sequence>()) {
        ids.behaviours.emplace(behaviour->id, fresh<BehaviourId>());
    }

    const hu::HierarchyUpdate& rigFrom = from.hierarchyUpdate();
    hu::HierarchyUpdate& rigInto = into.hierarchyUpdate();
    for (const hu::RegularFunction& function : rigFrom.regular_functions.get<domain::index::Sequence>()) {
        hu::RegularFunction copy = function;
        copy.hyperedge_id = ids.regular_funcs.emplace(function.hyperedge_id, fresh<hu::HyperedgeId>()).first->second;
        rigInto.regular_functions.insert(std::move(copy));
    }
    for (const hu::SettingFunction& function : rigFrom.setting_functions.get<domain::index::Sequence>()) {
        hu::SettingFunction copy = function;
        copy.id = ids.settings_funcs.emplace(hu::SettingFunctionId(function.id), fresh<hu::SettingFunctionId>())
                      .first->second.guid();
        // An output whose setting was renewed above keeps pointing at it.
        for (Guid& output : copy.output_ids) {
            output = ids.settings.emplace(SettingId(output), fresh<SettingId>()).first->second.guid();
        }
        rigInto.setting_functions.insert(std::move(copy));
    }

    if (!ids.objects.empty() && !source.layers.root_id.isNull()) renewLayers(source, result, ids, wrap);

    renewRigGraph(rigFrom, rigInto, ids);

    model::reserveBehaviours(into, from.behaviours().size());
    for (const auto& behaviour : from.behaviours().get<domain::index::Sequence>()) {
        model::detail::BehaviourPtr copy = behaviour;
        model::Behaviour& own = copy.detach();
        own.id = ids.behaviours.at(behaviour->id);
        own.objectId = translated(ids.objects, behaviour->objectId).value_or(ObjectId());
        renewBehaviourProperties(own, ids);
        into.behaviours().insert(std::move(copy));
    }

    for (const hu::Object& entry : rigFrom.objects.get<domain::index::Sequence>()) {
        rigInto.objects.insert({ids.objects.at(entry.id), ids.groups.at(entry.rootGroupId)});
    }
    for (const hu::RegularData& node : rigFrom.datas.get<domain::index::Sequence>()) {
        hu::RegularData copy = node;
        copy.id = ids.datas.at(node.id);
        copy.group = ids.groups.at(node.group);
        copy.objectId = ownerOf(node.objectId, ids, parentObject);
        rigInto.datas.insert(std::move(copy));
    }
    for (const hu::SettingData& node : rigFrom.settings.get<domain::index::Sequence>()) {
        hu::SettingData copy = node;
        copy.id = ids.settings.at(node.id);
        copy.group = ids.groups.at(node.group);
        copy.objectId = ownerOf(node.objectId, ids, parentObject);
        rigInto.settings.insert(std::move(copy));
    }
    for (const hu::Connection& connection : rigFrom.connections.get<domain::index::Sequence>()) {
        auto source = regenerateAttrId(ids, connection.source);
        if (!source) continue;
        auto destination = regenerateAttrId(ids, connection.destination);
        if (!destination) continue;
        rigInto.connections.insert({std::move(*source), std::move(*destination)});
    }

    renewed.shares_source_frames = renewValues(source, result, ids, shareFrames);
    assets::copyAssetManager(result.assets, source.assets);
    return renewed;
}

}  // namespace

SimpleScene regenerateIds(const SimpleScene& source, OldToNewIds& ids, const ObjectId& parentObject, bool wrap) {
    return renew(source, ids, parentObject, wrap, false).scene;
}

RenewedScene regenerateIdsSharingFrames(const SimpleScene& source, OldToNewIds& ids, const ObjectId& parentObject,
                                        bool wrap) {
    return renew(source, ids, parentObject, wrap, true);
}

std::optional<hu::AttributeId> regenerateAttrId(const OldToNewIds& ids, const hu::AttributeId& attribute) {
    using Result = std::optional<hu::AttributeId>;
    if (attribute.valueless_by_exception()) {
        VK_LOG(Warning) << "Connection we have a problem " << static_cast<std::size_t>(attribute.index());
        return std::nullopt;
    }
    return std::visit(
        [&](const auto& id) -> Result {
            using T = std::decay_t<decltype(id)>;
            if constexpr (std::is_same_v<T, hu::RegularFunctionAttributeId>) {
                if (auto f = translated(ids.regular_funcs, id.function_id)) {
                    return hu::RegularFunctionAttributeId{*f, id.attribute_id};
                }
            } else if constexpr (std::is_same_v<T, hu::ActivityAttributeId>) {
                if (auto f = translated(ids.regular_funcs, id.id)) return hu::ActivityAttributeId{*f};
            } else if constexpr (std::is_same_v<T, hu::RegularDataAttributeId>) {
                if (auto d = translated(ids.datas, id.id)) return hu::RegularDataAttributeId{*d};
            } else if constexpr (std::is_same_v<T, hu::ActualityAttributeId>) {
                if (auto d = translated(ids.datas, id.id)) return hu::ActualityAttributeId{*d};
            } else if constexpr (std::is_same_v<T, hu::SettingFunctionAttributeId>) {
                if (auto f = translated(ids.settings_funcs, id.function_id)) {
                    return hu::SettingFunctionAttributeId{*f, id.attribute_id, id.attribute_sub_id};
                }
            } else if constexpr (std::is_same_v<T, hu::SettingDataAttributeId>) {
                if (auto s = translated(ids.settings, id.id)) return hu::SettingDataAttributeId{*s};
            } else if constexpr (std::is_same_v<T, hu::GroupAttributeId>) {
                if (auto g = translated(ids.groups, id.group_id)) {
                    return hu::GroupAttributeId{*g, ids.group_attributes.at(id.attribute_id)};
                }
            } else if constexpr (std::is_same_v<T, hu::ExternalPropertyAttributeId>) {
                const hu::GroupId group = ids.groups.at(hu::GroupId(id.node_id.id));
                return hu::ExternalPropertyAttributeId{hu::ExternalPropertiesId{group.guid()}, id.property};
            } else if constexpr (std::is_same_v<T, hu::ConstantDataAttributeId>) {
                const auto g = translated(ids.groups, hu::GroupId(id.group_id.id));
                const auto d = translated(ids.datas, id.attribute_id);
                if (g && d) return hu::ConstantDataAttributeId{hu::ConstantDatasId{g->guid()}, *d};
            } else if constexpr (std::is_same_v<T, hu::ConstantSettingAttributeId>) {
                const auto g = translated(ids.groups, hu::GroupId(id.group_id.id));
                const auto s = translated(ids.settings, id.attribute_id);
                if (g && s) return hu::ConstantSettingAttributeId{hu::ConstantSettingsId{g->guid()}, *s};
            }
            return std::nullopt;
        },
        attribute);
}

void copyDescriptionsWithNewIds(const SimpleScene& source, model::descriptions::Storage& target,
                                const OldToNewIds& ids) {
    using model::descriptions::IfNotFound;
    target.copyCustomDescriptionsFrom(source.descriptions);
    for (const Data& data : source.topology.data().get<domain::index::Sequence>()) {
        const auto renewed = ids.datas.find(data.id);
        if (renewed == ids.datas.end()) continue;
        const auto& description = source.descriptions.getDescriptionIdByLinkedId(data.id, IfNotFound::ReturnEmpty);
        if (!description.isNull()) target.addLink(description, renewed->second);
    }
    for (const Setting* setting : settingsInOrder(source.topology)) {
        const auto renewed = ids.settings.find(setting->id);
        if (renewed == ids.settings.end()) continue;
        const auto& description = source.descriptions.getDescriptionIdByLinkedId(setting->id, IfNotFound::ReturnEmpty);
        if (!description.isNull()) target.addLink(description, renewed->second);
    }
}

}  // namespace domain::scene
