#pragma once

#include <cstdint>
#include <vector>

namespace domain::scene::interpolation {

// How one data gets its values between keys: an interpolation over consecutive intervals of
// one layer or cycle, or a copy of a repeated cycle frame.
struct Inter_frame_node {
    // Rank of the data among the Animation data.
    int data = 0;
    // Row of the data in its cycle's offset record; -1 when there is none.
    int offset_index = -1;
    // Index of the layout layer.
    int layer = 0;
    // Index of the cycle in the layer's cycles; -1 for the layer's own keys.
    int cycle = -1;
    // First and last key in the key list (the last taken modulo its length); -1 for a copy.
    int first_key = -1;
    int last_key = -1;
    // Frames read, folded into the node's range.
    std::vector<int> sources;
    // Frames written, folded the same way.
    std::vector<int> targets;
    // Frames whose values give the derivatives at the first and the last key; -1 until set.
    int left_frame = -1;
    int right_frame = -1;
    // How each end derivative is taken, as an interpolation type value.
    std::uint8_t left_kind = 3;
    std::uint8_t right_kind = 3;
    // The type forced on the node's keys; 5 when none.
    std::uint8_t forced_type = 5;
    // 1 for a copy node, 0 for an interpolation node.
    int copy = 0;

    friend bool operator==(const Inter_frame_node&, const Inter_frame_node&) = default;
};

}  // namespace domain::scene::interpolation
