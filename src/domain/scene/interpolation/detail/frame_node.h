#pragma once

// interpolate_frame_node of float and of the discrete types, over either frame view.

#include <stdexcept>
#include <vector>

#include "domain/scene/interpolation/detail/inter_frame_kernels.h"
#include "domain/scene/interpolation/inter_frame_node.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/offset.h"
#include "domain/scene/model/data.h"

namespace domain::scene::interpolation::detail {

inline bool every_frame_is_key(GeneralInterpolatorType type) {
    return type == GeneralInterpolatorType::FIXED || type == GeneralInterpolatorType::AI;
}

// The keys of the node: its cycle's when it lies in one, else the layer's.
inline const std::vector<Key>& node_keys(const Layer& layer, const Inter_frame_node& node) {
    return node.cycle != -1 ? layer.cycles.at(static_cast<std::size_t>(node.cycle)).keys : layer.keys;
}

// Throws std::out_of_range unless offset_index is a row of every list of the cycle's offset.
inline void check_offset_row(const Cycle& cycle, int offset_index) {
    const Offset* offset = cycle.offset.get();
    const auto row = static_cast<std::size_t>(offset_index);
    if (!offset || offset_index < 0 || row >= offset->base_positions.size() || row >= offset->position_deltas.size() ||
        row >= offset->rotation_deltas.size())
        throw std::out_of_range("cycle offset row out of range");
}

// The value at frame read in the first repetition of an offset cycle; the scalar types take
// no offset.
template <class T, class View>
T offset_apply(int frame, const Cycle& cycle, int offset_index, const View& view) {
    check_offset_row(cycle, offset_index);
    const int period = cycle.active_end - cycle.active_first;
    const int f0 = cycle.keys.at(0).frame;
    int r = (frame - f0) % period;
    if (r < 0) r += period;
    return view.at(f0 + r);
}

// The sample frames of a node and whether every frame is one.
struct Node_frames {
    std::vector<int> frames;
    bool every_frame = false;
    // Key index of the first sample and of the last sample (past n after a wrap).
    int d = 0;
    int e = 0;
};

inline Node_frames node_frames(const Inter_frame_node& node, const std::vector<Key>& keys, int period) {
    const int n = static_cast<int>(keys.size());
    Node_frames out;
    out.d = node.first_key;
    out.e = node.last_key <= node.first_key ? node.last_key + n : node.last_key;
    const auto key_frame = [&](int i) { return keys.at(static_cast<std::size_t>(i % n)).frame + (i / n) * period; };
    const int start = key_frame(out.d);
    const int end = key_frame(out.e);
    out.every_frame = every_frame_is_key(keys.at(static_cast<std::size_t>(out.d)).effective_interpolation);
    if (out.every_frame) {
        for (int f = start; f <= end; ++f) out.frames.push_back(f);
    } else {
        for (int i = out.d; i <= out.e; ++i) out.frames.push_back(key_frame(i));
    }
    return out;
}

// The interpolator of each sample, or one for the whole node.
inline std::vector<GeneralInterpolatorType> sample_interpolators(const Inter_frame_node& node,
                                                                 const std::vector<Key>& keys, const Node_frames& nf) {
    using Type = GeneralInterpolatorType;
    const int n = static_cast<int>(keys.size());
    std::vector<Type> out;
    if (nf.every_frame) {
        out.push_back(Type::FIXED);
    } else if (static_cast<Type>(node.forced_type) == Type::NONE) {
        for (int i = nf.d; i <= nf.e + 1; ++i)
            out.push_back(keys[static_cast<std::size_t>(i % n)].effective_interpolation);
    } else {
        out.push_back(static_cast<Type>(node.forced_type));
    }
    return out;
}

// The values (far sample, end sample, neighbour) that estimate the derivative at one end of
// a node; reading them makes the bounds checks even where no derivative is taken.
template <class T, class View>
struct End_values {
    T far;
    T end;
    T neighbour;
};

template <class T, class View>
End_values<T, View> end_values(const Inter_frame_node& node, const Layer& layer, const View& view, int lo, int hi,
                               int a, int b, bool at_start) {
    const int period = hi - lo;
    const int c = at_start ? node.left_frame : node.right_frame;
    if (node.offset_index == -1) {
        return {view.at(fold(a, lo, period)), view.at(fold(b, lo, period)), view.at(fold(c, lo, period))};
    }
    const Cycle& cycle = layer.cycles.at(static_cast<std::size_t>(node.cycle));
    End_values<T, View> out{view.at(a), view.at(b), T{}};
    if (at_start ? c >= lo : c < hi) {
        out.neighbour = view.at(c);
        return out;
    }
    const std::size_t n = cycle.keys.size();
    if (n < 2) throw std::out_of_range("an offset cycle needs two keys");
    const int frame = at_start ? lo + cycle.keys[n - 2].frame - hi + 1 : hi - lo - 1 + cycle.keys[1].frame;
    out.neighbour = offset_apply<T>(frame, cycle, node.offset_index, view);
    return out;
}

// Fills the frames of a float data between the keys of node through apply_segment.
template <class View>
void interpolate_frame_node(const Inter_frame_node& node, const model::Data&, const Layer& layer,
                            const User_tangents& tangents, const View& view, int lo, int hi,
                            const Segment_applier<float>& apply_segment) {
    using Type = GeneralInterpolatorType;
    const std::vector<Key>& keys = node_keys(layer, node);
    const int period = hi - lo;
    Node_frames nf = node_frames(node, keys, period);
    const std::vector<Type> interpolators = sample_interpolators(node, keys, nf);

    Samples samples;
    samples.frames = std::move(nf.frames);
    const std::size_t m = samples.frames.size();
    samples.values.reserve(m);
    samples.tangents.reserve(m);
    for (const int f : samples.frames) {
        const int folded = fold(f, lo, period);
        samples.values.push_back(view.at(folded));
        const std::pair<Tangent_value, Tangent_value>* entry = nullptr;
        if (!tangents.empty()) {
            const auto it = tangents.find({node.data, folded});
            if (it != tangents.end()) entry = &it->second;
        }
        samples.tangents.push_back(entry);
    }

    float d_start = 0.f;
    float d_end = 0.f;
    if (m >= 2) {
        const int start = samples.frames.front();
        const int end = samples.frames.back();
        const int second = samples.frames[1];
        const int before_last = samples.frames[m - 2];
        const auto s = end_values<float>(node, layer, view, lo, hi, second, start, true);
        d_start = eval_derivative(static_cast<Type>(node.left_kind), second, start, node.left_frame, s.far, s.end,
                                  s.neighbour);
        const auto e = end_values<float>(node, layer, view, lo, hi, before_last, end, false);
        d_end = eval_derivative(static_cast<Type>(node.right_kind), before_last, end, node.right_frame, e.far, e.end,
                                e.neighbour);
    }
    interpolate(d_start, d_end, samples, interpolators, apply_segment, false);
}

// Fills the frames of a bool or int data: each key's value holds up to the next key.
template <class T, class View>
void interpolate_discrete_frame_node(const Inter_frame_node& node, const Layer& layer, const View& view, int lo, int hi,
                                     const Segment_applier<T>& apply_segment) {
    const std::vector<Key>& keys = node_keys(layer, node);
    const int period = hi - lo;
    const Node_frames nf = node_frames(node, keys, period);
    const std::vector<int>& frames = nf.frames;
    const std::size_t m = frames.size();
    if (m >= 2) {
        end_values<T>(node, layer, view, lo, hi, frames[1], frames.front(), true);
        end_values<T>(node, layer, view, lo, hi, frames[m - 2], frames.back(), false);
    }
    for (std::size_t k = 0; k + 1 < m; ++k) {
        const T v = view.at(fold(frames[k], lo, period));
        apply_segment(frames[k], frames[k + 1], [v](float, T& out) { out = v; });
    }
}

}  // namespace domain::scene::interpolation::detail
