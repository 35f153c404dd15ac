#include "domain/scene/model/access/records.h"

#include <stdexcept>
#include <typeindex>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model::access {

namespace {
// The element with key in the byId index of container, or null.
template <class Container, class Id>
const typename Container::element_type* findById(const Container& container, const Id& id) {
    const auto& byId = container.template get<index::byId>();
    auto found = byId.find(id);
    return found == byId.end() ? nullptr : &static_cast<const typename Container::element_type&>(*found);
}

// The record found, or common::ZvkException with format filled with the id.
template <class Record, class Id>
const Record& required(const Record* found, fmt::format_string<const Id&> format, const Id& id) {
    if (found == nullptr) {
        throw common::ZvkException(fmt::format(format, id));
    }
    return *found;
}
}  // namespace

PinnedData::PinnedData(const DataId& dataId, const Topology& topology) : data(data::find(dataId, topology)) {}

PinnedSetting::PinnedSetting(const SettingId& settingId, const Topology& topology)
    : setting(setting::find(settingId, topology)) {}

namespace data {

const Data& get(const DataId& dataId, const Topology& topology) {
    return required(find(dataId, topology), "data({}) not found", dataId);
}

const Data* find(const DataId& dataId, const Topology& topology) {
    return findById(topology.data(), dataId);
}

PinnedData findPinned(const DataId& dataId, const Topology& topology) {
    return PinnedData(dataId, topology);
}

const Data& getByModeRank(std::uint64_t rank, Data::Mode mode, const Topology& topology) {
    const auto& bucket = topology.data().bucket<data_mode_rank_tag>(mode);
    if (rank >= bucket.size()) {
        throw common::ZvkException(
            fmt::format("data::getByModeRank: rank is too large; rank={}; bucketSize={}", rank, bucket.size()));
    }
    return *bucket[rank];
}

}  // namespace data

namespace model_object {

const ModelObject& get(const ObjectId& objectId, const Topology& topology) {
    return required(find(objectId, topology), "model object({}) not found", objectId);
}

const ModelObject* find(const ObjectId& objectId, const Topology& topology) {
    return findById(topology.objects(), objectId);
}

const ObjectId& getParentId(const ObjectId& objectId, const Topology& topology) {
    const auto& index = topology.behaviours().get<domain::index::byTypeAndObjectId>();
    auto found = index.find(std::make_pair(std::type_index(typeid(model::behaviour::Basic)), objectId));
    if (found == index.end()) {
        throw std::runtime_error(fmt::format("Object with id: {} doesn't have a Basic behaviour", objectId));
    }
    return static_cast<const model::behaviour::Basic&>(**found).parent;
}

}  // namespace model_object

namespace setting {

const Setting& get(const SettingId& settingId, const Topology& topology) {
    return required(find(settingId, topology), "setting({}) not found", settingId);
}

const Setting* find(const SettingId& settingId, const Topology& topology) {
    return findById(topology.settings(), settingId);
}

PinnedSetting findPinned(const SettingId& settingId, const Topology& topology) {
    return PinnedSetting(settingId, topology);
}

}  // namespace setting

}  // namespace domain::scene::model::access
