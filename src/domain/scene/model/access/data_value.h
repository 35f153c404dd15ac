#pragma once

#include <cstdint>

#include "domain/scene/model/access/records.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/data_value_views.h"

// Reading and writing data values in frame storages at the data's slot. Nothing here
// compares a value's type with the data's beyond the alternative check of setByTypeRank.
namespace domain::scene::model::access::data_value {

// A copy of element typeRank of vector type; std::out_of_range past its end.
Data::Value getByTypeRank(std::uint64_t typeRank, std::uint64_t type, const Data_value_storage& storage);
// Moves value into element typeRank of vector type. The value's alternative must be type
// (std::bad_variant_access otherwise); std::out_of_range past the vector's end. Nothing is
// written on failure.
void setByTypeRank(std::uint64_t typeRank, std::uint64_t type, Data_value_storage& storage, Data::Value value);

// The data's value from storage, which the caller picks for the data's mode.
Data::Value get(const DataId& dataId, const Topology& topology, const Data_value_storage& storage);
// The data's value from the view of its mode; a missing temporary view counts as empty.
Data::Value get(const DataId& dataId, const Topology& topology, const Data_value_view& staticView,
                const Data_value_view& animationView);
Data::Value get(const DataId& dataId, const Topology& topology, const Data_value_view& staticView,
                const Data_value_view& animationView, const Data_value_view& temporaryView);

// Writes value into storage at the data's slot.
void set(const DataId& dataId, const Topology& topology, Data_value_storage& storage, Data::Value value);
// Writes value into the storage of the data's mode; a Temporary data throws
// std::runtime_error "Data sink for mode '{}' not available".
void set(const DataId& dataId, const Topology& topology, Data_value_storage& staticStorage,
         Data_value_storage& animationStorage, Data::Value value);

// The same by mode rank (errors of data::getByModeRank).
Data::Value getByModeRank(std::uint64_t modeRank, Data::Mode mode, const Topology& topology,
                          const Data_value_storage& storage);
void setByModeRank(std::uint64_t modeRank, Data::Mode mode, const Topology& topology, Data_value_storage& storage,
                   Data::Value value);

}  // namespace domain::scene::model::access::data_value
