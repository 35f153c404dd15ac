#pragma once

// Keys, layouts, data records and between-keys nodes that the between-keys tests build.

#include <cstdint>
#include <utility>
#include <vector>

#include "domain/scene/interpolation/inter_frame_apply.h"
#include "domain/scene/interpolation/inter_frame_node.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/model/data_container.h"

namespace inter_frame_test {

using Type = domain::GeneralInterpolatorType;

inline domain::scene::interpolation::Key key(int frame, Type type,
                                             float out_weight = domain::scene::interpolation::detail::kDefaultOutWeight,
                                             float in_weight = domain::scene::interpolation::detail::kDefaultInWeight) {
    domain::scene::interpolation::Key k;
    k.frame = frame;
    k.interpolation = k.effective_interpolation = type;
    k.right_weight = out_weight;
    k.left_weight = in_weight;
    return k;
}

// An Animation data of the given value type rank.
inline domain::scene::model::Data data_of(int type) {
    domain::scene::model::Data d;
    d.type = static_cast<std::uint64_t>(type);
    d.mode = domain::scene::model::Data::Mode::Animation;
    return d;
}

// One layer with these keys and cycles.
inline domain::scene::interpolation::Layout layout_of(std::vector<domain::scene::interpolation::Key> keys,
                                                      std::vector<domain::scene::interpolation::Cycle> cycles = {}) {
    domain::scene::interpolation::Layout layout;
    domain::scene::interpolation::Layer layer;
    layer.keys = std::move(keys);
    layer.cycles = std::move(cycles);
    layout.layers.push_back(std::move(layer));
    return layout;
}

// One layer with a key of the same type at each frame.
inline domain::scene::interpolation::Layout layout_of(const std::vector<int>& frames, Type type) {
    std::vector<domain::scene::interpolation::Key> keys;
    for (const int f : frames) keys.push_back(key(f, type));
    return layout_of(std::move(keys));
}

// The node of keys first..last of layer 0 writing data 0, with its two end kinds and frames.
inline domain::scene::interpolation::Inter_frame_node node_of(int first, int last, Type left_kind, int left_frame,
                                                              Type right_kind, int right_frame) {
    domain::scene::interpolation::Inter_frame_node n;
    n.layer = 0;
    n.first_key = first;
    n.last_key = last;
    n.targets = {0};
    n.left_kind = static_cast<std::uint8_t>(left_kind);
    n.right_kind = static_cast<std::uint8_t>(right_kind);
    n.left_frame = left_frame;
    n.right_frame = right_frame;
    return n;
}

}  // namespace inter_frame_test
