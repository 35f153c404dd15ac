#pragma once

// Value comparison and copy of one data between two frame storages, by value type index.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::interpolation::detail {

// Equal within eps: exact for bool, int, string and Vector3b; |a − b| < eps for floats and
// float vectors; |a − b|² ≤ eps² · min(|a|², |b|²) for rotations (as quaternions), quaternions
// and matrices.
template <class T>
bool equal_value(const T& x, const T& y, float eps) {
    const auto relative = [eps](const auto& a, const auto& b) {
        return (a - b).squaredNorm() <= eps * eps * std::min(a.squaredNorm(), b.squaredNorm());
    };
    if constexpr (std::is_same_v<T, float>) {
        return std::abs(x - y) < eps;
    } else if constexpr (std::is_same_v<T, Eigen::Vector3f> || std::is_same_v<T, Eigen::Vector4f>) {
        return (x - y).norm() < eps;
    } else if constexpr (std::is_same_v<T, math::Rotation>) {
        // Equal finite angles give quaternions that differ at most in the sign of a zero,
        // whose distance 0 passes any tolerance but NaN.
        if (x.angles() == y.angles() && x.angles().allFinite() && !std::isnan(eps)) return true;
        return relative(x.toQuaternion().coeffs(), y.toQuaternion().coeffs());
    } else if constexpr (std::is_same_v<T, Eigen::Matrix3f> || std::is_same_v<T, Eigen::Matrix4f>) {
        return relative(x, y);
    } else if constexpr (std::is_same_v<T, Eigen::Quaternionf>) {
        return relative(x.coeffs(), y.coeffs());
    } else {
        return x == y;
    }
}

// equal_value of the values of type index type at rank. std::out_of_range for a rank outside
// either storage.
inline bool equal_values(const model::Data_value_storage& a, const model::Data_value_storage& b, std::size_t type,
                         std::size_t rank, float eps) {
    const auto at = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
        using T = model::data_value_type_t<I>;
        return equal_value<T>(model::values<T>(a).at(rank), model::values<T>(b).at(rank), eps);
    };
    switch (type) {
        case 0:
            return at(std::integral_constant<std::size_t, 0>{});
        case 1:
            return at(std::integral_constant<std::size_t, 1>{});
        case 2:
            return at(std::integral_constant<std::size_t, 2>{});
        case 3:
            return at(std::integral_constant<std::size_t, 3>{});
        case 4:
            return at(std::integral_constant<std::size_t, 4>{});
        case 5:
            return at(std::integral_constant<std::size_t, 5>{});
        case 6:
            return at(std::integral_constant<std::size_t, 6>{});
        case 7:
            return at(std::integral_constant<std::size_t, 7>{});
        case 8:
            return at(std::integral_constant<std::size_t, 8>{});
        case 9:
            return at(std::integral_constant<std::size_t, 9>{});
        case 10:
            return at(std::integral_constant<std::size_t, 10>{});
        default:
            return true;
    }
}

// Copies the value of type index type at rank from source into target.
inline void copy_value(model::Data_value_storage& target, const model::Data_value_storage& source, std::size_t type,
                       std::size_t rank) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((type == I ? (model::values<model::data_value_type_t<I>>(target).at(rank) =
                           model::values<model::data_value_type_t<I>>(source).at(rank),
                       0)
                    : 0),
         ...);
    }
    (std::make_index_sequence<model::data_value_type_count>{});
}

}  // namespace domain::scene::interpolation::detail
