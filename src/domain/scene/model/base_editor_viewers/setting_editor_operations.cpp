#include <fmt/format.h>
#include <rttr/type>

#include "common/zvk_exception.h"
#include "domain/scene/layers/animation_setting_value.h"
#include "domain/scene/layers/editors_subfunctions.h"
#include "domain/scene/layers/layers_container.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"
#include "domain/scene/model/behaviours/value_type_names.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene::model {

namespace {
namespace hu = hierarchy_update;

std::string_view settingTypeName(std::uint64_t type) {
    return behaviour::settingValueTypeName(type == 0 ? rttr::type::get<bool>() : rttr::type::get<std::int8_t>());
}

layers::LayersContainer& layersOrThrow(layers::LayersContainer* layers) {
    if (layers == nullptr) throw common::ZvkException("DataEditor has to comprise layers");
    return *layers;
}

const Setting& insertSetting(Topology& topology, const Setting& setting, const char* operation) {
    auto inserted = topology.settings().insert(setting);
    if (!inserted.second) {
        throw common::ZvkException(fmt::format("{}: setting with id {} already exists", operation, setting.id));
    }
    return *inserted.first;
}

Setting makeSetting(const common::GenericId<Setting>& id, const common::GenericId<ModelObject>& owner,
                    const std::string& name, const Setting::Value& value, Setting::Mode mode) {
    Setting setting;
    setting.id = id;
    setting.name = name;
    setting.objectId = owner;
    setting.type = value.index();
    setting.mode = mode;
    return setting;
}
}  // namespace

Setting DataEditorBaseImpl::addSetting(Topology& topology, SettingsBuffer& settingsBuffer,
                                       layers::LayersContainer* layers, const ObjectId& objectId,
                                       const std::string& name, const Setting::Value& value, Setting::Mode mode,
                                       const SettingId& settingId) {
    const GroupId group = topology.hierarchyUpdate().objectById(objectId).rootGroupId;
    return addSetting(topology, settingsBuffer, layers, objectId, group, name, value, mode, settingId);
}

Setting DataEditorBaseImpl::addSetting(Topology& topology, SettingsBuffer& settingsBuffer,
                                       layers::LayersContainer* layers, const ObjectId& objectId,
                                       const GroupId& groupId, const std::string& name, const Setting::Value& value,
                                       Setting::Mode mode, const SettingId& settingId) {
    if (objectId.isNull()) {
        throw common::ZvkException(fmt::format("add_setting: Couldn't find parent object for group {}", groupId));
    }
    Setting setting = mode == Setting::Mode::Static
                          ? addStaticSettingData(topology, settingsBuffer, objectId, name, value, settingId)
                          : addAnimationSettingData(topology, layers, objectId, name, value, settingId);
    topology.hierarchyUpdate().setNodeToGroup(groupId, hu::NodeId(std::in_place_index<9>, settingId));
    return setting;
}

Setting DataEditorBaseImpl::addSetting(Topology& topology, SettingsBuffer& settingsBuffer,
                                       layers::LayersContainer* layers, const GroupId& groupId, const std::string& name,
                                       const Setting::Value& value, Setting::Mode mode, const SettingId& settingId) {
    const ObjectId owner = topology.hierarchyUpdate().parentObjectId(hu::NodeId(groupId));
    return addSetting(topology, settingsBuffer, layers, owner, groupId, name, value, mode, settingId);
}

Setting DataEditorBaseImpl::addStaticSettingData(Topology& topology, SettingsBuffer& settingsBuffer,
                                                 const ObjectId& objectId, const std::string& name,
                                                 const Setting::Value& value, const SettingId& settingId) {
    const Setting& stored =
        insertSetting(topology, makeSetting(settingId, objectId, name, value, Setting::Mode::Static), "add_setting");
    settingsBuffer.push_back(access::setting_value::convert(value));
    return stored;
}

Setting DataEditorBaseImpl::addAnimationSettingData(Topology& topology, layers::LayersContainer* layers,
                                                    const ObjectId& objectId, const std::string& name,
                                                    const Setting::Value& value, const SettingId& settingId) {
    auto& container = layersOrThrow(layers);
    // The layer is found before anything changes: an object in no layer fails here.
    auto& layer = container.at(container.layerIdByObjId(objectId));
    const Setting& stored =
        insertSetting(topology, makeSetting(settingId, objectId, name, value, Setting::Mode::Animation), "add_setting");
    editors_subfunctions::addAnimationSettingToLayer(topology, stored, layer, &value);
    return stored;
}

Setting DataEditorBaseImpl::addConstantSetting(Topology& topology, SettingsBuffer& settingsBuffer,
                                               const std::string& name, const Setting::Value& value,
                                               const SettingId& settingId) {
    for (const Setting& existing : topology.settings().get<index::byId>()) {
        if (!existing.objectId.isNull() || existing.mode != Setting::Mode::Static || existing.type != value.index() ||
            existing.name != name) {
            continue;
        }
        if (access::setting_value::get(existing.id, topology, settingsBuffer) == value) return existing;
    }
    const Setting& stored =
        insertSetting(topology, makeSetting(settingId, {}, name, value, Setting::Mode::Static), "add_constant_setting");
    settingsBuffer.push_back(std::byte{0});
    access::setting_value::set(stored.id, topology, settingsBuffer, value);
    return stored;
}

void DataEditorBaseImpl::setSettingValue(Topology& topology, SettingsBuffer& settingsBuffer, const SettingId& settingId,
                                         const Setting::Value& value) {
    setSettingValueTypeSafe(topology, settingsBuffer, settingId, value);
}

void DataEditorBaseImpl::setSettingValueTypeSafe(Topology& topology, SettingsBuffer& settingsBuffer,
                                                 const SettingId& settingId, const Setting::Value& value) {
    const Setting* setting = access::setting::find(settingId, topology);
    if (setting == nullptr) {
        throw common::ZvkException(fmt::format("set_setting_value: setting with id {} does not exist", settingId));
    }
    if (setting->mode != Setting::Mode::Static) {
        throw common::ZvkException(
            fmt::format("set_setting_value: setting with id {} has not 'Static' mode", settingId));
    }
    if (value.index() != setting->type) {
        throw common::ZvkException(
            fmt::format("set_setting_value: can not set value of type {} for setting with type {} with id {} ",
                        settingTypeName(value.index()), settingTypeName(setting->type), settingId));
    }
    access::setting_value::set(settingId, topology, settingsBuffer, value);
}

void DataEditorBaseImpl::setSettingValue(Topology& topology, layers::LayersContainer* layers,
                                         const SettingId& settingId, std::uint64_t frame, const Setting::Value& value) {
    access::setting_value::set(settingId, frame, topology, layersOrThrow(layers), value);
}

void DataEditorBaseImpl::setSettingValues(Topology& topology, layers::LayersContainer* layers,
                                          const SettingId& settingId, const Frames& frames,
                                          const std::vector<Setting::Value>& values) {
    auto& container = layersOrThrow(layers);
    const Setting& setting = access::setting::get(settingId, topology);
    if (setting.mode != Setting::Mode::Animation) {
        throw common::ZvkException(
            fmt::format("set_setting_values: setting with id {} is not an animation setting", settingId));
    }
    if (frames.size() != values.size()) {
        throw common::ZvkException(
            fmt::format("set_setting_values: {} frames and {} values given for setting with id {}", frames.size(),
                        values.size(), settingId));
    }
    auto& layer = container.at(container.layerIdByObjId(setting.objectId));
    const auto [objectRank, settingRank] = editors_subfunctions::getAnimationSettingRanks(topology, setting);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        access::setting_value::set(settingRank, objectRank, frames[i], layer,
                                   access::setting_value::convert(values[i], setting.type));
    }
}

void DataEditorBaseImpl::editSetting(Topology& topology, const SettingId& settingId,
                                     const std::function<void(Setting&)>& function) {
    auto& container = topology.settings();
    const auto& byId = container.get<index::byId>();
    auto found = byId.find(settingId);
    if (found == byId.end()) {
        throw common::ZvkException(fmt::format("edit_setting: setting with id {} does not exist", settingId));
    }
    // The container edits a copy, so a refusal thrown here leaves the record as it was.
    container.modify(found, [&](Setting& setting) {
        const Setting before = setting;
        function(setting);
        if (setting.id != before.id || setting.objectId != before.objectId || setting.mode != before.mode ||
            setting.type != before.type) {
            throw common::ZvkException(fmt::format(
                "edit_setting: setting with id {} can not change its id, owner, mode or type: its value slot would "
                "not follow",
                settingId));
        }
    });
}

void DataEditorBaseImpl::setSettingName(Topology& topology, const SettingId& settingId, const std::string& name) {
    editSetting(topology, settingId, [&name](Setting& setting) { setting.name = name; });
}

void DataEditorBaseImpl::setBehaviourSetting(Topology& topology, SettingsBuffer& settingsBuffer,
                                             const BehaviourId& behaviourId, const std::string& propertyName,
                                             const Setting::Value& value) {
    const SettingId settingId = getIdTo<SettingId>(topology, behaviourId, propertyName);
    setSettingValueTypeSafe(topology, settingsBuffer, settingId, value);
}

}  // namespace domain::scene::model
