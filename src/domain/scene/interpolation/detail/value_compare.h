#pragma once

// Value comparison and copy of one data between two frame storages, by value type index.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::interpolation::detail {

// Equal within eps: exact for bool, int, string and Vector3b; |a − b| < eps for floats and
// float vectors; |a − b|² ≤ eps² · min(|a|², |b|²) for rotations (as quaternions), quaternions
// and matrices. std::out_of_range for a rank outside either storage.
inline bool equal_values(const model::Data_value_storage& a, const model::Data_value_storage& b, std::size_t type,
                         std::size_t rank, float eps) {
    const auto relative = [eps](const auto& x, const auto& y) {
        return (x - y).squaredNorm() <= eps * eps * std::min(x.squaredNorm(), y.squaredNorm());
    };
    switch (type) {
        case 0:
            return model::values<bool>(a).at(rank) == model::values<bool>(b).at(rank);
        case 1:
            return model::values<int>(a).at(rank) == model::values<int>(b).at(rank);
        case 2:
            return std::abs(model::values<float>(a).at(rank) - model::values<float>(b).at(rank)) < eps;
        case 3:
            return (model::values<Eigen::Vector3f>(a).at(rank) - model::values<Eigen::Vector3f>(b).at(rank)).norm() <
                   eps;
        case 4:
            return (model::values<Eigen::Vector4f>(a).at(rank) - model::values<Eigen::Vector4f>(b).at(rank)).norm() <
                   eps;
        case 5: {
            const math::Rotation& x = model::values<math::Rotation>(a).at(rank);
            const math::Rotation& y = model::values<math::Rotation>(b).at(rank);
            // Equal finite angles give quaternions that differ at most in the sign of a zero,
            // whose distance 0 passes any tolerance but NaN.
            if (x.angles() == y.angles() && x.angles().allFinite() && !std::isnan(eps)) return true;
            return relative(x.toQuaternion().coeffs(), y.toQuaternion().coeffs());
        }
        case 6:
            return relative(model::values<Eigen::Matrix3f>(a).at(rank), model::values<Eigen::Matrix3f>(b).at(rank));
        case 7:
            return relative(model::values<Eigen::Matrix4f>(a).at(rank), model::values<Eigen::Matrix4f>(b).at(rank));
        case 8:
            return relative(model::values<Eigen::Quaternionf>(a).at(rank).coeffs(),
                            model::values<Eigen::Quaternionf>(b).at(rank).coeffs());
        case 9:
            return model::values<std::string>(a).at(rank) == model::values<std::string>(b).at(rank);
        case 10:
            return model::values<common::Vector3b>(a).at(rank) == model::values<common::Vector3b>(b).at(rank);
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
