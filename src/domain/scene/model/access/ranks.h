#pragma once

#include <cstdint>
#include <optional>

#include "domain/scene/model/access/records.h"
#include "domain/scene/model/data_value_storage.h"

// The storage slots of records: their ranks in the ranked buckets of the topology.
namespace domain::scene::model::access {

namespace mode_rank {
// The data's position among all data of its mode; errors of data::get.
std::uint64_t get(const DataId& dataId, const Topology& topology);
// The id of the data at rank in the bucket of mode; errors of data::getByModeRank.
const DataId& id(std::uint64_t rank, Data::Mode mode, const Topology& topology);
}  // namespace mode_rank

namespace type_rank {
// The data's slot in the vector of its value type; throws "wrong dataId" for an unknown id,
// and "unexpected data mode: '{}' for '{}' ({})" when expectedMode is given and differs.
std::uint64_t get(const DataId& dataId, const Topology& topology, std::optional<Data::Mode> expectedMode = {});
// The same for a data record held by topology (not a copy).
std::uint64_t get(const Data& data, const Topology& topology, std::optional<Data::Mode> expectedMode = {});
// The same for a pin; a null pin throws "pinned.data is null".
std::uint64_t get(const PinnedData& pinned, const Topology& topology, std::optional<Data::Mode> expectedMode = {});
// The setting's position among the settings of its mode and owner; throws "setting not found: {}".
std::uint64_t get(const SettingId& settingId, const Topology& topology);
// The same for a setting record held by topology.
std::uint64_t get(const Setting& setting, const Topology& topology);
// The object's position in the objects' insertion order; throws "object not found: {}".
std::uint64_t get(const ObjectId& objectId, const Topology& topology);
}  // namespace type_rank

namespace setting_index {
// The setting's position among the settings of its mode (a Static setting's byte in the
// static settings buffer); throws "setting not found: {}".
std::uint64_t get(const SettingId& settingId, const Topology& topology);
}  // namespace setting_index

namespace storage {
// Number of values in storage, all types together.
std::size_t size(const Data_value_storage& storage);
// Number of data of mode with value type type.
std::size_t size(std::uint64_t type, Data::Mode mode, const Topology& topology);
}  // namespace storage

}  // namespace domain::scene::model::access
