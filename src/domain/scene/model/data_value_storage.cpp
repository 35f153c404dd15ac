#include "domain/scene/model/data_value_storage.h"

#include <utility>

#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model {

namespace {
template <class T>
T neutralValue() {
    if constexpr (std::is_same_v<T, Eigen::Quaternionf>) {
        return Eigen::Quaternionf::Identity();
    } else if constexpr (std::is_same_v<T, Eigen::Matrix3f> || std::is_same_v<T, Eigen::Matrix4f>) {
        return T::Identity();
    } else if constexpr (std::is_same_v<T, math::Rotation> || std::is_same_v<T, std::string>) {
        return T();
    } else if constexpr (std::is_arithmetic_v<T>) {
        return T{};
    } else {
        return T::Zero();
    }
}

// New slots of a shaped storage: zeros, and the identity for quaternions so that a slot
// read before it is written is still a rotation.
template <class T>
T grownValue() {
    if constexpr (std::is_same_v<T, Eigen::Matrix3f> || std::is_same_v<T, Eigen::Matrix4f>) {
        return T::Zero();
    } else {
        return neutralValue<T>();
    }
}

std::size_t bucketSize(const Topology& topology, Data::Mode mode, std::size_t type) {
    return topology.data().bucket<data_type_rank_tag>(std::pair{mode, static_cast<std::uint64_t>(type)}).size();
}

template <std::size_t... I>
void shape(const Topology& topology, Data::Mode mode, Data_value_storage& storage, std::index_sequence<I...>) {
    (std::get<I>(storage).resize(bucketSize(topology, mode, I), grownValue<data_value_type_t<I>>()), ...);
}

template <std::size_t... I>
void reset(const Topology& topology, Data_value_storage& storage, std::index_sequence<I...>) {
    (std::get<I>(storage).assign(bucketSize(topology, Data::Mode::Temporary, I), neutralValue<data_value_type_t<I>>()),
     ...);
}
}  // namespace

void shape_storage(const Topology& topology, Data::Mode mode, Data_value_storage& storage) {
    shape(topology, mode, storage, std::make_index_sequence<data_value_type_count>{});
}

Data_value_storage statics_prototype(const Topology& topology) {
    Data_value_storage storage;
    shape_storage(topology, Data::Mode::Static, storage);
    return storage;
}

Data_value_storage animation_frame_prototype(const Topology& topology) {
    Data_value_storage storage;
    shape_storage(topology, Data::Mode::Animation, storage);
    return storage;
}

Data_value_storage temporary_frame_prototype(const Topology& topology) {
    Data_value_storage storage;
    reset_temporary_frame(topology, storage);
    return storage;
}

void reset_temporary_frame(const Topology& topology, Data_value_storage& storage) {
    reset(topology, storage, std::make_index_sequence<data_value_type_count>{});
}

}  // namespace domain::scene::model
