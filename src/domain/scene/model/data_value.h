#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation.h"
#include "common/vector3b.h"

namespace domain::scene::model {

// The value types of data, in their fixed index order (a data's type field, the port
// types of rig nodes): bool, int, float, Vector3f, Vector4f, Rotation, Matrix3f, Matrix4f,
// Quaternionf, string, Vector3b.
using DataValue = std::variant<bool, int, float, Eigen::Vector3f, Eigen::Vector4f, math::Rotation, Eigen::Matrix3f,
                               Eigen::Matrix4f, Eigen::Quaternionf, std::string, common::Vector3b>;

// Number of data value types.
inline constexpr std::size_t data_value_type_count = std::variant_size_v<DataValue>;

// The value type of index I.
template <std::size_t I>
using data_value_type_t = std::variant_alternative_t<I, DataValue>;

// Index of value type T in the list.
namespace detail {
template <class T, class Variant>
struct alternative_index;
template <class T, class... U>
struct alternative_index<T, std::variant<U...>> {
    static constexpr std::size_t value = [] {
        constexpr bool matches[] = {std::is_same_v<T, U>...};
        for (std::size_t i = 0; i < sizeof...(U); ++i) {
            if (matches[i]) return i;
        }
        return sizeof...(U);
    }();
};
}  // namespace detail

template <class T>
constexpr std::size_t data_value_index() {
    return detail::alternative_index<T, DataValue>::value;
}

}  // namespace domain::scene::model
