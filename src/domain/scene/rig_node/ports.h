#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "domain/scene/model/data.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/data_value_views.h"

namespace domain::scene::rig_node {

// One input port bound to its data: where the value lives in the storage of its mode.
template <class V>
struct input_t {
    using value_type = V;
    // The data's slot in the array of value type V of its mode's storage.
    std::int32_t rank = 0;
    model::Data::Mode mode{};
};

// One output port bound to its data.
template <class V>
struct output_t {
    using value_type = V;
    std::int32_t rank = 0;
    model::Data::Mode mode{};
};

// The values of one call: inputs read from source, outputs written into sink. Reading or
// writing is one storage selection and one range-checked element access.
struct at {
    const model::Data_value_source* source = nullptr;
    const model::Data_value_sink* sink = nullptr;

    // The value of an input port.
    template <class V>
    const auto& operator()(const input_t<V>& port) const {
        return model::values<V>(source->at(port.mode)).at(static_cast<std::size_t>(port.rank));
    }
    // The slot of an output port, to assign.
    template <class V>
    auto& operator()(const output_t<V>& port) const {
        return model::values<V>(sink->at(port.mode)).at(static_cast<std::size_t>(port.rank));
    }
};

}  // namespace domain::scene::rig_node
