#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <variant>
#include <vector>

#include <boost/container/stable_vector.hpp>
#include <boost/container/vector.hpp>

#include "domain/scene/model/data.h"

namespace domain::scene::model {

namespace detail {
// Values of one type in a frame. Bools take one byte each (Boost's vector<bool> is not a
// bit set), so every slot is addressable.
template <class T>
struct value_vector {
    using type = std::vector<T>;
};
template <>
struct value_vector<bool> {
    using type = boost::container::vector<bool>;
};

template <class Variant>
struct storage_of;
template <class... T>
struct storage_of<std::variant<T...>> {
    using type = std::tuple<typename value_vector<T>::type...>;
};
}  // namespace detail

// The vector holding values of type T in a frame storage.
template <class T>
using value_vector_t = typename detail::value_vector<T>::type;

// One frame of data values: vector t holds the values of value type t; the value of a data
// with type t and type rank r is element r of vector t.
using Data_value_storage = typename detail::storage_of<DataValue>::type;

// The animation: one storage per frame, frame 0 first. Frames keep their addresses while
// frames are added or removed.
using Animation_frames = boost::container::stable_vector<Data_value_storage>;

// The vector of values of type T in storage.
template <class T>
value_vector_t<T>& values(Data_value_storage& storage) {
    return std::get<data_value_index<T>()>(storage);
}
template <class T>
const value_vector_t<T>& values(const Data_value_storage& storage) {
    return std::get<data_value_index<T>()>(storage);
}

class Topology;

// A storage shaped for the Static data of topology (default values).
Data_value_storage statics_prototype(const Topology& topology);
// A storage shaped for the Animation data of topology (default values).
Data_value_storage animation_frame_prototype(const Topology& topology);
// An empty storage passed through reset_temporary_frame.
Data_value_storage temporary_frame_prototype(const Topology& topology);
// Replaces every vector of storage with neutral values in the sizes of the Temporary buckets.
void reset_temporary_frame(const Topology& topology, Data_value_storage& storage);
// Resizes every vector of storage to the bucket sizes of mode: new slots get default
// values, surplus slots are dropped, existing values are kept.
void shape_storage(const Topology& topology, Data::Mode mode, Data_value_storage& storage);

}  // namespace domain::scene::model
