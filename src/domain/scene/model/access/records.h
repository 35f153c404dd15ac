#pragma once

#include <cstdint>

#include "common/generic_id.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/model_object.h"
#include "domain/scene/model/setting.h"

namespace domain::scene::model {
class Topology;
}

// Lookups of the scene's records by id or rank. Unknown ids fail with common::ZvkException
// carrying the fixed texts the rest of the system shows.
namespace domain::scene::model::access {

using DataId = common::GenericId<Data>;
using SettingId = common::GenericId<Setting>;
using ObjectId = common::GenericId<ModelObject>;

// A data resolved once by id; data is null when the topology has none with that id.
struct PinnedData {
    PinnedData() = default;
    // Looks the id up in topology.
    PinnedData(const DataId& dataId, const Topology& topology);

    const Data* data = nullptr;
};

// A setting resolved once by id; setting is null when the topology has none with that id.
struct PinnedSetting {
    PinnedSetting() = default;
    // Looks the id up in topology.
    PinnedSetting(const SettingId& settingId, const Topology& topology);

    const Setting* setting = nullptr;
};

namespace data {
// The data with that id; throws "data({}) not found".
const Data& get(const DataId& dataId, const Topology& topology);
// The data with that id, or null.
const Data* find(const DataId& dataId, const Topology& topology);
PinnedData findPinned(const DataId& dataId, const Topology& topology);
// The data at rank in the bucket of mode; throws
// "data::getByModeRank: rank is too large; rank={}; bucketSize={}".
const Data& getByModeRank(std::uint64_t rank, Data::Mode mode, const Topology& topology);
}  // namespace data

namespace model_object {
// The object with that id; throws "model object({}) not found".
const ModelObject& get(const ObjectId& objectId, const Topology& topology);
// The object with that id, or null.
const ModelObject* find(const ObjectId& objectId, const Topology& topology);
// The parent stored in the object's Basic behaviour; throws std::runtime_error
// "Object with id: {} doesn't have a Basic behaviour" when it has none.
const ObjectId& getParentId(const ObjectId& objectId, const Topology& topology);
}  // namespace model_object

namespace setting {
// The setting with that id; throws "setting({}) not found".
const Setting& get(const SettingId& settingId, const Topology& topology);
// The setting with that id, or null.
const Setting* find(const SettingId& settingId, const Topology& topology);
PinnedSetting findPinned(const SettingId& settingId, const Topology& topology);
}  // namespace setting

}  // namespace domain::scene::model::access
