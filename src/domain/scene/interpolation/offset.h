#pragma once

#include <cstdint>
#include <vector>

namespace domain::scene::interpolation {

// Flags of what a cycle offset carries over: 1 positions, 2 rotations.
using Offset_mask = std::int32_t;

// How root motion continues from one repetition of a cycle to the next; shared by the
// cycle and the interpolator.
struct Offset {
    // Animation mode ranks of the data that follow a root, ascending, without duplicates.
    std::vector<std::int32_t> data_ranks;
    // Per entry of data_ranks: value-type rank of the root's position data.
    std::vector<std::int32_t> position_ranks;
    // Per entry of data_ranks: value-type rank of the root's rotation data.
    std::vector<std::int32_t> rotation_ranks;
    Offset_mask offset_mask = 3;
};

}  // namespace domain::scene::interpolation
