#include "domain/scene/model/base_editor_viewers/data_viewer_base_impl.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>
#include <rttr/type>

#include "common/zvk_exception.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/layers/animation_setting_value.h"
#include "domain/scene/layers/editors_subfunctions.h"
#include "domain/scene/layers/layers_container.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/temporary.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model {

namespace {
using DataId = DataViewerBaseImpl::DataId;
using SettingId = DataViewerBaseImpl::SettingId;
using ObjectId = DataViewerBaseImpl::ObjectId;

constexpr std::array<const char*, 11> kDataTypeNames{"bool",        "int",      "float",    "Vector3f",
                                                     "Vector4f",    "Rotation", "Matrix3f", "Matrix4f",
                                                     "Quaternionf", "string",   "Vector3b"};
constexpr std::array<const char*, 2> kSettingTypeNames{"bool", "int"};

template <std::size_t N>
std::string typeName(const std::array<const char*, N>& names, std::uint64_t type) {
    if (type >= N) {
        throw std::runtime_error(fmt::format("invalid value type index {}", type));
    }
    return names[type];
}

// The first record of the owner with that name in the owner index's order, or null.
template <class Container>
const typename Container::element_type* byOwnerAndName(const Container& container, const ObjectId& objectId,
                                                       const std::string& name) {
    auto [begin, end] = container.template get<index::byObjectId>().equal_range(objectId);
    for (auto it = begin; it != end; ++it) {
        if (it->name == name) {
            return &*it;
        }
    }
    return nullptr;
}

template <class Id, class Container>
std::vector<Id> idsOfOwner(const Container& container, const ObjectId& objectId) {
    std::vector<Id> ids;
    auto [begin, end] = container.template get<index::byObjectId>().equal_range(objectId);
    for (auto it = begin; it != end; ++it) {
        ids.push_back(it->id);
    }
    return ids;
}

const layers::LayersContainer& requireLayers(const layers::LayersContainer* layers) {
    if (layers == nullptr) {
        throw common::ZvkException("DataViewer has to comprise layers");
    }
    return *layers;
}
}  // namespace

const Data& DataViewerBaseImpl::getData(const Topology& topology, const DataId& dataId) {
    return access::data::get(dataId, topology);
}

const Setting& DataViewerBaseImpl::getSetting(const Topology& topology, const SettingId& settingId) {
    if (const Setting* setting = access::setting::find(settingId, topology)) {
        return *setting;
    }
    throw std::runtime_error(fmt::format("setting({}) not found", settingId));
}

bool DataViewerBaseImpl::hasData(const Topology& topology, const DataId& dataId) {
    return access::data::find(dataId, topology) != nullptr;
}

bool DataViewerBaseImpl::hasSetting(const Topology& topology, const SettingId& settingId) {
    return access::setting::find(settingId, topology) != nullptr;
}

const std::string& DataViewerBaseImpl::getDataName(const Topology& topology, const DataId& dataId) {
    return access::data::get(dataId, topology).name;
}

const std::string& DataViewerBaseImpl::getSettingName(const Topology& topology, const SettingId& settingId) {
    return getSetting(topology, settingId).name;
}

std::string DataViewerBaseImpl::getDataTypeName(const Topology& topology, const DataId& dataId) {
    return typeName(kDataTypeNames, access::data::get(dataId, topology).type);
}

std::string DataViewerBaseImpl::getSettingTypeName(const Topology& topology, const SettingId& settingId) {
    return typeName(kSettingTypeNames, getSetting(topology, settingId).type);
}

const DataId& DataViewerBaseImpl::getDataId(const Topology& topology, const ObjectId& objectId,
                                            const std::string& name) {
    static const DataId none;
    const Data* found = byOwnerAndName(topology.data(), objectId, name);
    return found == nullptr ? none : found->id;
}

const SettingId& DataViewerBaseImpl::getSettingId(const Topology& topology, const ObjectId& objectId,
                                                  const std::string& name) {
    static const SettingId none;
    const Setting* found = byOwnerAndName(topology.settings(), objectId, name);
    return found == nullptr ? none : found->id;
}

std::vector<DataId> DataViewerBaseImpl::getAllDataId(const Topology& topology, const ObjectId& objectId) {
    return idsOfOwner<DataId>(topology.data(), objectId);
}

std::vector<SettingId> DataViewerBaseImpl::getAllSettingsId(const Topology& topology, const ObjectId& objectId) {
    return idsOfOwner<SettingId>(topology.settings(), objectId);
}

Data::Value DataViewerBaseImpl::getDataValue(const Topology& topology, const Data_value_storage& staticFrame,
                                             const DataId& dataId) {
    const Data& data = access::data::get(dataId, topology);
    if (data.mode != Data::Mode::Static) {
        throw std::runtime_error(fmt::format("getDataValue: static data with id {} does not exists", dataId));
    }
    return access::data_value::getByTypeRank(access::type_rank::get(data, topology), data.type, staticFrame);
}

Data::Value DataViewerBaseImpl::getDataValue(const Topology& topology, const Animation_frames& animationFrames,
                                             const Temporary& temporary, const DataId& dataId, Frame frame) {
    if (frame >= animationFrames.size()) {
        throw std::runtime_error(
            fmt::format("getDataValue: cannot get value on frame {} for data with id {}, last frame in animation is {}",
                        frame, dataId, static_cast<std::uint64_t>(animationFrames.size() - 1)));
    }
    const Data& data = access::data::get(dataId, topology);
    // No static source: reading a Static data here fails in the empty view itself.
    const Data_value_view views[] = {Data_value_view(), Data_value_view(animationFrames[frame]), temporary.at(frame)};
    const auto mode = static_cast<std::size_t>(data.mode);
    const Data_value_storage& storage = mode < std::size(views) ? views[mode].get() : Data_value_source{}.at(data.mode);
    return access::data_value::getByTypeRank(access::type_rank::get(data, topology), data.type, storage);
}

Data::Value DataViewerBaseImpl::unionGetDataValue(const Topology& topology, const Data_value_storage& staticFrame,
                                                  const Animation_frames& animationFrames, const Temporary& temporary,
                                                  const DataId& dataId, Frame frame) {
    return access::data_value::get(dataId, topology, Data_value_view(staticFrame),
                                   Data_value_view(animationFrames.at(frame)), temporary.at(frame));
}

std::vector<Data::Value> DataViewerBaseImpl::getDataValues(const Topology& topology,
                                                           const Animation_frames& animationFrames,
                                                           const Temporary& temporary, const DataId& dataId) {
    const Data& data = access::data::get(dataId, topology);
    if (data.mode == Data::Mode::Static) {
        throw std::runtime_error(fmt::format("getDataValues: animation data with id {} does not exist", dataId));
    }
    const auto rank = access::type_rank::get(data, topology);
    std::vector<Data::Value> values;
    values.reserve(animationFrames.size());
    for (Frame frame = 0; frame < animationFrames.size(); ++frame) {
        const Data_value_storage& storage =
            data.mode == Data::Mode::Animation ? animationFrames[frame] : temporary.eval(frame);
        values.push_back(access::data_value::getByTypeRank(rank, data.type, storage));
    }
    return values;
}

Setting::Value DataViewerBaseImpl::getSettingValue(const Topology& topology, const SettingsBuffer& settingsBuffer,
                                                   const SettingId& settingId) {
    return access::setting_value::get(settingId, topology, settingsBuffer);
}

Setting::Value DataViewerBaseImpl::getSettingValue(const Topology& topology, const LayersContainer* layers,
                                                   const SettingId& settingId, Frame frame) {
    return access::setting_value::get(settingId, frame, topology, requireLayers(layers));
}

std::vector<Setting::Value> DataViewerBaseImpl::getSettingValues(const Topology& topology,
                                                                 const LayersContainer* layers,
                                                                 const Animation_frames& animationFrames,
                                                                 const SettingId& settingId) {
    const auto& container = requireLayers(layers);
    const Setting& setting = getSetting(topology, settingId);
    if (setting.mode != Setting::Mode::Animation) {
        throw common::ZvkException(
            fmt::format("getSettingValues: animation setting with id {} does not exist", settingId));
    }
    const auto [objectRank, settingRank] = editors_subfunctions::getAnimationSettingRanks(topology, setting);
    const auto& layer = container.at(container.layerIdByObjId(setting.objectId));
    std::vector<Setting::Value> values;
    values.reserve(animationFrames.size());
    for (Frame frame = 0; frame < animationFrames.size(); ++frame) {
        values.push_back(access::setting_value::get(settingRank, setting.type, objectRank, frame, layer));
    }
    return values;
}

std::pair<const Behaviour*, rttr::property> DataViewerBaseImpl::getProperty(const Topology& topology,
                                                                            const BehaviourId& behaviourId,
                                                                            const std::string& propertyName) {
    const auto& byId = topology.behaviours().get<index::byId>();
    auto found = byId.find(behaviourId);
    if (found == byId.end()) {
        throw std::runtime_error(fmt::format("common: behaviour with id {} does not exist", behaviourId));
    }
    const Behaviour& behaviour = **found;
    for (const auto& property : behaviour.get_type().get_properties()) {
        if (property.get_name() == rttr::string_view(propertyName.data(), propertyName.size())) {
            return {&behaviour, property};
        }
    }
    throw std::runtime_error(
        fmt::format("common: behaviour with id {} does not have property {}", behaviourId, propertyName));
}

ClusterViewer DataViewerBaseImpl::getClusterViewer(const Topology& topology) {
    return ClusterViewer(topology.dataClusters());
}

std::vector<std::string> DataViewerBaseImpl::getDescriptionNames(const DescriptionStorage& storage) {
    return storage.getDescriptionNames();
}

const std::string& DataViewerBaseImpl::getDescriptionValueByLinkedId(descriptions::LinkedIdRef linkedId,
                                                                     const DescriptionStorage& storage,
                                                                     IfNotFound ifNotFound) {
    return storage.getDescriptionValueByLinkedId(linkedId, ifNotFound);
}

const std::string& DataViewerBaseImpl::getDescriptionNameByLinkedId(descriptions::LinkedIdRef linkedId,
                                                                    const DescriptionStorage& storage,
                                                                    IfNotFound ifNotFound) {
    return storage.getDescriptionNameByLinkedId(linkedId, ifNotFound);
}

const DataViewerBaseImpl::DescriptionId& DataViewerBaseImpl::getDescriptionIdByLinkedId(
    descriptions::LinkedIdRef linkedId, const DescriptionStorage& storage, IfNotFound ifNotFound) {
    return storage.getDescriptionIdByLinkedId(linkedId, ifNotFound);
}

DataViewerBaseImpl::DescriptionId DataViewerBaseImpl::getStandardDescriptionIdByName(const std::string& name,
                                                                                     const DescriptionStorage& storage,
                                                                                     IfNotFound ifNotFound) {
    return storage.getStandardDescriptionIdByName(name, ifNotFound);
}

const std::string& DataViewerBaseImpl::getDescriptionName(const DescriptionId& descriptionId,
                                                          const DescriptionStorage& storage, IfNotFound ifNotFound) {
    return storage.getDescriptionName(descriptionId, ifNotFound);
}

const std::string& DataViewerBaseImpl::getDescriptionValue(const DescriptionId& descriptionId,
                                                           const DescriptionStorage& storage, IfNotFound ifNotFound) {
    return storage.getDescriptionValue(descriptionId, ifNotFound);
}

std::size_t DataViewerBaseImpl::getAnimationSize(const Animation_frames& animation) {
    return animation.size();
}

}  // namespace domain::scene::model
