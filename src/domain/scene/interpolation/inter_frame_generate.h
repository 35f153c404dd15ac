#pragma once

#include <vector>

#include "domain/scene/interpolation/frame_cache.h"
#include "domain/scene/interpolation/inter_frame_node.h"

namespace domain::scene::interpolation {

class Data_cluster;

// The plan of how every interpolated data gets its values between keys, sorted by data and
// first key (copy nodes first). caches and quasi cover the layout's frames. Throws
// interpolation_root_is_changed when a root flag changes inside an interval, and
// std::invalid_argument for a cycle with an empty pattern range.
std::vector<Inter_frame_node> generate_inters(const std::vector<Frame_cache>& caches,
                                              const std::vector<Frame_cache>& quasi, const Layout& layout,
                                              const model::Topology& topology, const Data_cluster& clusters);
// The same for the given Animation data ranks per layout layer, without root validation.
std::vector<Inter_frame_node> generate_inters(const std::vector<Frame_cache>& caches,
                                              const std::vector<Frame_cache>& quasi, const Layout& layout,
                                              const std::vector<std::vector<int>>& layer_data,
                                              const model::Topology& topology, const Data_cluster& clusters);

// Fills sources, targets, end frames and kinds and forced_type of a node whose first_key and
// last_key are set; [lo, hi) is the node's range.
void populate_inter(Inter_frame_node& node, bool discrete, bool linear, int lo, int hi, const std::vector<Key>& keys,
                    bool open_left, bool open_right);

}  // namespace domain::scene::interpolation
