#pragma once

#include <variant>

#include "domain/scene/model/data.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::model {

// Read access to the storage of one mode: nothing, or a storage owned elsewhere.
class Data_value_view {
public:
    // The empty view.
    Data_value_view() = default;
    // A view of storage, which must outlive the view.
    explicit Data_value_view(const Data_value_storage& storage) : storage_(&storage) {}

    // Whether the view refers to a storage.
    bool empty() const { return storage_ == nullptr; }
    // The storage; throws std::runtime_error "Data storage not available" for the empty view.
    const Data_value_storage& get() const;

private:
    const Data_value_storage* storage_ = nullptr;
};

// Storages of the three modes for reading: Static, Animation, Temporary.
struct Data_value_source {
    Data_value_view statics;
    Data_value_view animation;
    Data_value_view temporary;

    // The storage of mode; throws when that view is empty or mode is outside the enumeration.
    const Data_value_storage& at(Data::Mode mode) const;
};

// Storages of the three modes for writing: Static, Animation, Temporary.
struct Data_value_sink {
    Data_value_storage* statics = nullptr;
    Data_value_storage* animation = nullptr;
    Data_value_storage* temporary = nullptr;

    // The storage of mode; throws when that pointer is null or mode is outside the enumeration.
    Data_value_storage& at(Data::Mode mode) const;
};

namespace detail {
// The view's storage; throws "Data source for mode '{}' not available" when it is empty.
const Data_value_storage& require(Data::Mode mode, const Data_value_view& view);
// The storage; throws "Data sink for mode '{}' not available" for null.
Data_value_storage& require(Data::Mode mode, Data_value_storage* storage);
}  // namespace detail

}  // namespace domain::scene::model
