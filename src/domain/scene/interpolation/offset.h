#pragma once

#include <cstdint>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace domain::scene::interpolation {

// Flags of what a cycle offset carries over: 1 positions, 2 rotations.
using Offset_mask = std::int32_t;

// How root motion continues from one repetition of a cycle to the next; shared by the
// cycle and the interpolator. Entry j of every list belongs to the j-th data of data_ranks.
struct Offset {
    // Animation mode ranks of the data that follow a root, ascending, without duplicates.
    std::vector<std::int32_t> data_ranks;
    // Value-type rank of the root's position data.
    std::vector<std::int32_t> position_ranks;
    // Value-type rank of the root's rotation data.
    std::vector<std::int32_t> rotation_ranks;
    // Filled by the interpolator: the root position at the cycle's start (scene units).
    std::vector<Eigen::Vector3f> base_positions;
    // Filled by the interpolator: the root's position change over one repetition.
    std::vector<Eigen::Vector3f> position_deltas;
    // Filled by the interpolator: the root's rotation change over one repetition.
    std::vector<Eigen::Quaternionf> rotation_deltas;
    Offset_mask offset_mask = 3;
};

}  // namespace domain::scene::interpolation
