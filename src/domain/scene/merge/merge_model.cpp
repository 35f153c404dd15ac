#include "domain/scene/merge/merge_model.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "domain/scene/layers/animation_setting_value.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/merge/ranked_data_helper.h"
#include "domain/scene/merge/value_slots.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/model/value_equality.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene {

namespace {

namespace hu = hierarchy_update;
using model::Data;
using model::Setting;
using model::Topology;
using DataId = common::GenericId<Data>;
using SettingId = common::GenericId<Setting>;

[[noreturn]] void refuse(const Guid& id) {
    throw std::invalid_argument(fmt::format("merge_model: id {} is already in the target", id));
}

template <class Container, class Key>
bool holds(const Container& container, const Key& key) {
    const auto& byId = container.template get<domain::index::byId>();
    return byId.find(key) != byId.end();
}

// Every source entity must be new to the target: a skipped one would still have its setting
// byte appended and its values copied onto the target's entity, shifting the bytes.
void checkIdsAreNew(const Topology& target, const Topology& source, const hu::GroupId& sourceGroup) {
    for (const auto& object : source.objects().get<domain::index::Sequence>()) {
        if (!object.id.isNull() && holds(target.objects(), object.id)) refuse(object.id.guid());
    }
    for (const auto& behaviour : source.behaviours().get<domain::index::Sequence>()) {
        if (holds(target.behaviours(), behaviour->id)) refuse(behaviour->id.guid());
    }
    for (const auto& data : source.data().get<domain::index::Sequence>()) {
        if (holds(target.data(), data.id)) refuse(data.id.guid());
    }
    for (const auto& setting : source.settings().get<domain::index::byId>()) {
        if (holds(target.settings(), setting.id)) refuse(setting.id.guid());
    }
    const hu::HierarchyUpdate& from = source.hierarchyUpdate();
    const hu::HierarchyUpdate& into = target.hierarchyUpdate();
    for (const auto& function : from.regular_functions.get<domain::index::Sequence>()) {
        if (holds(into.regular_functions, function.hyperedge_id)) refuse(function.hyperedge_id.guid());
    }
    for (const auto& function : from.setting_functions.get<domain::index::Sequence>()) {
        if (holds(into.setting_functions, function.id)) refuse(function.id);
    }
    for (const auto& entry : from.objects.get<domain::index::Sequence>()) {
        if (holds(into.objects, entry.id)) refuse(entry.id.guid());
    }
    for (const auto& node : from.datas.get<domain::index::Sequence>()) {
        if (holds(into.datas, node.id)) refuse(node.id.guid());
    }
    for (const auto& node : from.settings.get<domain::index::Sequence>()) {
        if (holds(into.settings, node.id)) refuse(node.id.guid());
    }
    for (const auto& group : from.groups.get<domain::index::Sequence>()) {
        if (group.id == from.root_group_id || group.id == sourceGroup) continue;
        if (holds(into.groups, group.id)) refuse(group.id.guid());
    }
}

template <class Bucket>
std::vector<const Setting*> nonNullOwned(const Bucket& bucket, bool owned) {
    std::vector<const Setting*> result;
    for (const Setting* record : bucket) {
        if (record->objectId.isNull() != owned) result.push_back(record);
    }
    return result;
}

void mergeAnimationSettings(Topology& target, layers::Layers& targetLayers, const Topology& source,
                            const layers::Layers& sourceLayers, const std::vector<const Setting*>& settings) {
    if (settings.empty()) return;
    const layers::Frame lastKey = layers::Viewer(sourceLayers).lastKeyPos();
    const auto byteAt = [&](const Setting& setting, layers::Frame frame) {
        return model::access::setting_value::convert(
            model::access::setting_value::get(setting.id, std::min(lastKey, frame), source, sourceLayers.layers));
    };
    for (const Setting* setting : settings) {
        layers::Layer& layer = targetLayers.layers.at(targetLayers.layers.layerIdByObjId(setting->objectId));
        const auto rank = static_cast<std::int32_t>(model::access::type_rank::get(setting->objectId, target));
        for (auto& [frame, section] : layer.sections) {
            const std::byte byte = byteAt(*setting, frame);
            section.key.settingsValues[rank].push_back(byte);
            section.interval.settingsValues[rank].push_back(byte);
        }
        for (auto& cycle : layer.cycles) {
            const layers::Frame frame = cycle.right_inactive_frame_index != layers::kNoFrame
                                            ? cycle.right_inactive_frame_index
                                            : cycle.last_active_frame_index;
            cycle.following_interval.settingsValues[rank].push_back(byteAt(*setting, frame));
        }
    }
}

std::unordered_map<DataId, DataId> mergeConstantData(Topology& target, const model::Data_value_storage& targetStatics,
                                                     const Topology& source,
                                                     const model::Data_value_storage& sourceStatics) {
    std::unordered_map<std::string, const Data*> byName;
    for (const Data& data : target.data().get<domain::index::Sequence>()) {
        if (data.objectId.isNull()) byName.emplace(data.name, &data);
    }
    const auto staticValue = [](const Data& data, const Topology& topology, const model::Data_value_storage& statics) {
        return model::access::data_value::getByTypeRank(topology.data().rank<model::data_type_rank_tag>(data),
                                                        data.type, statics);
    };
    std::unordered_map<DataId, DataId> shared;
    std::vector<Data> copies;
    for (const Data& data : source.data().get<domain::index::Sequence>()) {
        if (!data.objectId.isNull()) continue;
        Data copy = data;
        if (const auto found = byName.find(data.name); found != byName.end()) {
            const Data& existing = *found->second;
            if (existing.type == data.type && existing.mode == Data::Mode::Static && data.mode == Data::Mode::Static &&
                model::dataEqual(staticValue(data, source, sourceStatics),
                                 staticValue(existing, target, targetStatics))) {
                shared.emplace(data.id, existing.id);
                continue;
            }
            copy.name += to_string(data.id.guid());
        }
        copies.push_back(std::move(copy));
    }
    // Inserted after matching: the name table holds pointers into the target's records.
    for (Data& copy : copies) target.data().insert(std::move(copy));
    return shared;
}

std::vector<const Setting*> constantSettings(const Topology& topology) {
    std::vector<const Setting*> result;
    for (const auto mode : {Setting::Mode::Static, Setting::Mode::Animation}) {
        for (const Setting* setting : topology.settings().bucket<model::setting_mode_rank_tag>(mode)) {
            if (setting->objectId.isNull()) result.push_back(setting);
        }
    }
    return result;
}

std::unordered_map<SettingId, SettingId> mergeConstantSettings(Topology& target, model::SettingsBuffer& targetSettings,
                                                               const Topology& source,
                                                               const model::SettingsBuffer& sourceSettings) {
    namespace value = model::access::setting_value;
    std::unordered_map<std::string, const Setting*> byName;
    for (const Setting* setting : constantSettings(target)) byName.emplace(setting->name, setting);
    std::unordered_map<SettingId, SettingId> shared;
    std::vector<Setting> copies;
    for (const Setting* setting : constantSettings(source)) {
        Setting copy = *setting;
        if (const auto found = byName.find(setting->name); found != byName.end()) {
            const Setting& existing = *found->second;
            // Only static values can be compared; a constant is static in practice.
            if (existing.mode == Setting::Mode::Static && setting->mode == Setting::Mode::Static &&
                value::get(setting->id, source, sourceSettings) == value::get(existing.id, target, targetSettings)) {
                shared.emplace(setting->id, existing.id);
                continue;
            }
            copy.name += to_string(setting->id.guid());
        }
        copies.push_back(std::move(copy));
    }
    for (Setting& copy : copies) {
        const bool isStatic = copy.mode == Setting::Mode::Static;
        const std::byte byte = isStatic ? value::getRaw(copy.id, source, sourceSettings) : std::byte{0};
        target.settings().insert(std::move(copy));
        if (isStatic) targetSettings.push_back(byte);
    }
    return shared;
}

// (type, source type rank, target type rank) of every source data of mode the target holds.
ValueSlots slotsOf(Data::Mode mode, const Topology& target, const Topology& source) {
    ValueSlots slots;
    const auto& targetIds = target.data().get<domain::index::byId>();
    RankedDataHelper(source, mode, mode == Data::Mode::Animation).forEach([&](const Data& data, std::size_t) {
        const auto found = targetIds.find(data.id);
        if (found == targetIds.end()) return;
        slots.add(data.type, source.data().rank<model::data_type_rank_tag>(data),
                  target.data().rank<model::data_type_rank_tag>(*found));
    });
    return slots;
}

hu::GroupId mapGroup(const hu::GroupId& id, const hu::GroupId& sourceRoot, const hu::GroupId& targetRoot,
                     const hu::GroupId& sourceGroup, const hu::GroupId& targetGroup) {
    if (id == sourceRoot) return targetRoot;
    if (!sourceGroup.isNull() && !targetGroup.isNull() && id == sourceGroup) return targetGroup;
    return id;
}

void mergeRigGraph(hu::HierarchyUpdate& into, const hu::HierarchyUpdate& from,
                   const std::unordered_map<DataId, DataId>& sharedData,
                   const std::unordered_map<SettingId, SettingId>& sharedSettings, const hu::GroupId& sourceGroup,
                   const hu::GroupId& targetGroup) {
    for (const auto& function : from.regular_functions.get<domain::index::Sequence>()) {
        into.regular_functions.insert(function);
    }
    for (const auto& function : from.setting_functions.get<domain::index::Sequence>()) {
        into.setting_functions.insert(function);
    }
    for (const auto& entry : from.objects.get<domain::index::Sequence>()) into.objects.insert(entry);
    for (const auto& node : from.datas.get<domain::index::Sequence>()) into.datas.insert(node);
    for (const auto& node : from.settings.get<domain::index::Sequence>()) into.settings.insert(node);

    const auto group = [&](const Guid& id) {
        return mapGroup(hu::GroupId(id), from.root_group_id, into.root_group_id, sourceGroup, targetGroup).guid();
    };
    for (const hu::Connection& connection : from.connections.get<domain::index::Sequence>()) {
        hu::Connection copy = connection;
        if (auto* external = std::get_if<hu::ExternalPropertyAttributeId>(&copy.source)) {
            external->node_id.id = group(external->node_id.id);
        } else if (auto* data = std::get_if<hu::ConstantDataAttributeId>(&copy.source)) {
            if (const auto found = sharedData.find(data->attribute_id); found != sharedData.end()) {
                data->attribute_id = found->second;
            }
            data->group_id.id = group(data->group_id.id);
        } else if (auto* setting = std::get_if<hu::ConstantSettingAttributeId>(&copy.source)) {
            if (const auto found = sharedSettings.find(setting->attribute_id); found != sharedSettings.end()) {
                setting->attribute_id = found->second;
            }
            setting->group_id.id = group(setting->group_id.id);
        }
        into.connections.insert(copy);
    }

    hu::GroupsModifier intoGroups(into, false);
    for (const hu::Group& g : from.groups.get<domain::index::Sequence>()) {
        if (g.id == from.root_group_id || g.id == sourceGroup) continue;
        intoGroups.groups().insert(g);
    }
    for (const auto& [node, parent] : from.parentGroupIds) into.parentGroupIds.emplace(node, parent);
    const bool named = !sourceGroup.isNull() && !targetGroup.isNull();
    const hu::GroupId g1 = named ? sourceGroup : from.root_group_id;
    const hu::GroupId g2 = named ? targetGroup : into.root_group_id;
    std::vector<hu::NodeId> moved;
    for (const hu::NodeId& node : from.groupById(g1).nodes.get<domain::index::Sequence>()) {
        if (node.index() >= 1 && node.index() <= 4) continue;
        moved.push_back(node);
    }
    intoGroups.modify(g2, [&](hu::Group& g) {
        for (const hu::NodeId& node : moved) g.nodes.insert(node);
    });
    intoGroups.set(g2, moved);
}

}  // namespace

void merge_model(Topology& target, model::Data_value_storage& targetStatics, model::Animation_frames& targetAnimation,
                 model::SettingsBuffer& targetSettings, layers::Layers& targetLayers, const Topology& source,
                 const model::Data_value_storage& sourceStatics, const model::Animation_frames& sourceAnimation,
                 const model::SettingsBuffer& sourceSettings, const layers::Layers& sourceLayers,
                 const hu::GroupId& sourceGroup, const hu::GroupId& targetGroup) {
    checkIdsAreNew(target, source, sourceGroup);

    model::reserveObjects(target, target.objects().size() + source.objects().size());
    for (const auto& object : source.objects().get<domain::index::Sequence>()) {
        if (!object.id.isNull()) target.objects().insert(object);
    }
    model::reserveBehaviours(target, target.behaviours().size() + source.behaviours().size());
    for (const auto& behaviour : source.behaviours().get<domain::index::Sequence>()) {
        target.behaviours().insert(behaviour);
    }
    model::reserveData(target, target.data().size() + source.data().size());
    for (const Data& data : source.data().get<domain::index::Sequence>()) {
        if (!data.objectId.isNull()) target.data().insert(data);
    }

    model::reserveSettings(target, target.settings().size() + source.settings().size());
    const auto staticSettings =
        nonNullOwned(source.settings().bucket<model::setting_mode_rank_tag>(Setting::Mode::Static), true);
    for (const Setting* setting : staticSettings) target.settings().insert(*setting);
    for (const Setting* setting : staticSettings) {
        targetSettings.push_back(model::access::setting_value::getRaw(setting->id, source, sourceSettings));
    }
    const auto animationSettings =
        nonNullOwned(source.settings().bucket<model::setting_mode_rank_tag>(Setting::Mode::Animation), true);
    for (const Setting* setting : animationSettings) target.settings().insert(*setting);
    mergeAnimationSettings(target, targetLayers, source, sourceLayers, animationSettings);

    const auto sharedData = mergeConstantData(target, targetStatics, source, sourceStatics);
    const auto sharedSettings = mergeConstantSettings(target, targetSettings, source, sourceSettings);

    const ValueSlots animationSlots = slotsOf(Data::Mode::Animation, target, source);
    const ValueSlots staticSlots = slotsOf(Data::Mode::Static, target, source);

    model::shape_storage(target, Data::Mode::Static, targetStatics);
    if (sourceAnimation.empty()) {
        for (model::Data_value_storage& frame : targetAnimation)
            model::shape_storage(target, Data::Mode::Animation, frame);
    } else {
        const model::Data_value_storage prototype = model::animation_frame_prototype(target);
        const std::size_t oldCount = targetAnimation.size();
        // Added frames start from the target's last frame as it was (a frameless target from
        // empty frames), so they are made before the old frames grow; frames keep their
        // addresses while others are added.
        const model::Data_value_storage* pattern = oldCount == 0 ? nullptr : &targetAnimation.back();
        for (std::size_t n = oldCount; n < sourceAnimation.size(); ++n) {
            animationSlots.extend(sourceAnimation[n], targetAnimation.emplace_back(), prototype, pattern);
        }
        for (std::size_t n = 0; n < oldCount; ++n) {
            animationSlots.extend(sourceAnimation[std::min(n, sourceAnimation.size() - 1)], targetAnimation[n],
                                  prototype);
        }
    }
    staticSlots.copy(sourceStatics, targetStatics);

    mergeRigGraph(target.hierarchyUpdate(), source.hierarchyUpdate(), sharedData, sharedSettings, sourceGroup,
                  targetGroup);
}

}  // namespace domain::scene
