#include "domain/scene/model/access/ranks.h"

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model::access {

namespace mode_rank {

std::uint64_t get(const DataId& dataId, const Topology& topology) {
    return topology.data().rank<data_mode_rank_tag>(data::get(dataId, topology));
}

const DataId& id(std::uint64_t rank, Data::Mode mode, const Topology& topology) {
    return data::getByModeRank(rank, mode, topology).id;
}

}  // namespace mode_rank

namespace type_rank {

std::uint64_t get(const DataId& dataId, const Topology& topology, std::optional<Data::Mode> expectedMode) {
    const Data* found = data::find(dataId, topology);
    if (found == nullptr) {
        throw common::ZvkException("wrong dataId");
    }
    return get(*found, topology, expectedMode);
}

std::uint64_t get(const Data& data, const Topology& topology, std::optional<Data::Mode> expectedMode) {
    if (expectedMode && *expectedMode != data.mode) {
        throw common::ZvkException(
            fmt::format("unexpected data mode: '{}' for '{}' ({})", to_string(data.mode), data.name, data.id));
    }
    return topology.data().rank<data_type_rank_tag>(data);
}

std::uint64_t get(const PinnedData& pinned, const Topology& topology, std::optional<Data::Mode> expectedMode) {
    if (pinned.data == nullptr) {
        throw common::ZvkException("pinned.data is null");
    }
    return get(*pinned.data, topology, expectedMode);
}

std::uint64_t get(const SettingId& settingId, const Topology& topology) {
    const Setting* found = setting::find(settingId, topology);
    if (found == nullptr) {
        throw common::ZvkException(fmt::format("setting not found: {}", settingId));
    }
    return get(*found, topology);
}

std::uint64_t get(const Setting& setting, const Topology& topology) {
    return topology.settings().rank<domain::index::setting_type_rank_tag>(setting);
}

std::uint64_t get(const ObjectId& objectId, const Topology& topology) {
    const auto& objects = topology.objects();
    const auto& byId = objects.get<domain::index::byId>();
    auto found = byId.find(objectId);
    if (found == byId.end()) {
        throw common::ZvkException(fmt::format("object not found: {}", objectId));
    }
    const auto& sequence = objects.get<domain::index::Sequence>();
    return static_cast<std::uint64_t>(objects.indices().project<domain::index::Sequence>(found) - sequence.begin());
}

}  // namespace type_rank

namespace setting_index {

std::uint64_t get(const SettingId& settingId, const Topology& topology) {
    const Setting* found = setting::find(settingId, topology);
    if (found == nullptr) {
        throw common::ZvkException(fmt::format("setting not found: {}", settingId));
    }
    return topology.settings().rank<setting_mode_rank_tag>(*found);
}

}  // namespace setting_index

namespace storage {

std::size_t size(const Data_value_storage& storage) {
    return std::apply([](const auto&... vectors) { return (vectors.size() + ...); }, storage);
}

std::size_t size(std::uint64_t type, Data::Mode mode, const Topology& topology) {
    return topology.data().bucket<data_type_rank_tag>(std::make_pair(mode, type)).size();
}

}  // namespace storage

}  // namespace domain::scene::model::access
