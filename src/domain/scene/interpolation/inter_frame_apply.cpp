#include "domain/scene/interpolation/inter_frame_apply.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <boost/container/small_vector.hpp>

#include "domain/scene/interpolation/detail/component_frame_node.h"
#include "domain/scene/interpolation/detail/frame_node.h"
#include "domain/scene/interpolation/detail/inter_frame_kernels.h"
#include "domain/scene/interpolation/detail/sphere_frame_node.h"
#include "domain/scene/interpolation/inter_frame_node.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/zoom.h"
#include "domain/scene/model/data.h"
#include "logger/scoped_logger.h"

namespace domain::scene::interpolation {

namespace detail {

namespace {

const Key* key_at_frame(const std::vector<Key>& keys, int frame) {
    const auto it = std::lower_bound(keys.begin(), keys.end(), frame, [](const Key& k, int f) { return k.frame < f; });
    return it != keys.end() && it->frame == frame ? &*it : nullptr;
}

// The last key at or before frame, the first key when all lie after it.
const Key& key_at_or_before(const std::vector<Key>& keys, int frame) {
    const auto it = std::upper_bound(keys.begin(), keys.end(), frame, [](int f, const Key& k) { return f < k.frame; });
    return it == keys.begin() ? keys.front() : *std::prev(it);
}

}  // namespace

Easing easing_weights_plain(const std::vector<Key>& keys, const std::vector<Cycle>&, int a, int b) {
    if (keys.empty()) return {kDefaultOutWeight, kDefaultInWeight, a, b};
    const float w_out = key_at_or_before(keys, a).right_weight;
    const Key* right = &keys.front();
    if (b <= keys.back().frame)
        right = &*std::lower_bound(keys.begin(), keys.end(), b, [](const Key& k, int f) { return k.frame < f; });
    return {w_out, right->left_weight, a, b};
}

Easing easing_weights_cyclic(const std::vector<Key>& keys, const std::vector<Cycle>& cycles, int a, int b) {
    Easing out{kDefaultOutWeight, kDefaultInWeight, a, b};
    const auto start = std::find_if(cycles.begin(), cycles.end(), [a](const Cycle& c) {
        return c.active_first <= a && a < c.end && !c.keys.empty();
    });
    if (start != cycles.end()) {
        const Cycle& c = *start;
        const Key* at_a = key_at_frame(c.keys, a);
        if (c.active_first < a && a < c.active_end && at_a) {
            out.w_out = at_a->right_weight;
        } else if (a == c.active_first && c.keys.front().frame == a) {
            out.w_out = c.keys.front().right_weight;
        } else if (a == c.active_first) {
            // The segment began at the last key of the previous repetition.
            out.w_out = c.keys.back().right_weight;
            out.k0 = a - c.active_end + c.keys.back().frame;
        } else {
            out.w_out = c.keys.back().right_weight;
        }
    } else if (!keys.empty()) {
        const Key& left = key_at_or_before(keys, a);
        out.w_out = left.right_weight;
        out.k0 = left.frame;
    }

    const auto end = std::find_if(cycles.begin(), cycles.end(),
                                  [b](const Cycle& c) { return c.start <= b && b <= c.end && !c.keys.empty(); });
    if (end != cycles.end()) {
        const Cycle& c = *end;
        const Key* at_b = key_at_frame(c.keys, b);
        if (c.active_first < b && b < c.active_end && at_b) {
            out.w_in = at_b->left_weight;
        } else if (b == c.active_end && c.keys.back().frame == b) {
            out.w_in = c.keys.back().left_weight;
        } else if (b == c.active_end) {
            out.w_in = c.keys.front().left_weight;
            out.k1 = b - c.active_first + c.keys.front().frame;
        } else {
            out.w_in = c.keys.front().left_weight;
        }
    } else if (const Key* at_b = key_at_frame(keys, b)) {
        out.w_in = at_b->left_weight;
    } else if (!keys.empty()) {
        out.w_in = keys.front().left_weight;
    }
    return out;
}

void unwrap_periodic(std::span<float> values, float period) {
    for (std::size_t i = 1; i < values.size(); ++i) {
        const float u = values[i - 1];
        const float d = values[i] - u;
        const float sign = d == 0.f ? 0.f : (std::signbit(d) ? -1.f : 1.f);
        const float h = period * sign * 0.5f;
        values[i] = (u - h) + std::fmod(d + h, period);
    }
}

float eased_time(float t, const Easing& easing) {
    // The defaults as the single-precision values the keys store, so that they cancel exactly.
    constexpr double c1 = kDefaultOutWeight;
    constexpr double c2 = kDefaultInWeight;
    const double d = static_cast<double>(easing.k1) - static_cast<double>(easing.k0);
    const double u = (static_cast<double>(t) - easing.k0) / d;
    const double v = 1.0 - u;
    const double shifted = t + 3.0 * d *
                                   ((static_cast<double>(easing.w_out) - c1) * v * v * u +
                                    (static_cast<double>(easing.w_in) - c2) * v * u * u);
    return static_cast<float>(shifted);
}

}  // namespace detail

namespace {

using Type = GeneralInterpolatorType;

detail::Easing_fn choose_easing(const Layer& layer) {
    return layer.cycles.empty() ? &detail::easing_weights_plain : &detail::easing_weights_cyclic;
}

// [lo, hi) of the node: the layer's bounds, or its cycle's period.
std::pair<int, int> node_bounds(const Inter_frame_node& node, const Layer& layer, const Layout& layout) {
    if (node.cycle == -1) return get_bounds(layer, layout.frames.first, layout.frames.second);
    const Cycle& cycle = layer.cycles.at(static_cast<std::size_t>(node.cycle));
    if (cycle.offset) return {cycle.keys.at(0).frame, cycle.keys.back().frame + 1};
    return {cycle.active_first, cycle.active_end};
}

template <class T, class View>
void frame_node(const Inter_frame_node& node, const model::Data& data, const Layer& layer,
                const User_tangents& tangents, const View& view, int lo, int hi,
                const Segment_applier<T>& apply_segment) {
    if constexpr (std::is_same_v<T, float>) {
        detail::interpolate_frame_node(node, data, layer, tangents, view, lo, hi, apply_segment);
    } else if constexpr (std::is_same_v<T, Eigen::Vector3f>) {
        if (data.lerpMode == model::Data::Lerp_mode::Spherical)
            detail::interpolate_sphere_frame_node<detail::S2>(node, data, layer, tangents, view, lo, hi, apply_segment);
        else
            detail::interpolate_component_frame_node<T>(node, data, layer, tangents, view, lo, hi, apply_segment);
    } else if constexpr (std::is_same_v<T, math::Rotation>) {
        detail::interpolate_component_frame_node<T>(node, data, layer, tangents, view, lo, hi, apply_segment);
    } else if constexpr (std::is_same_v<T, Eigen::Quaternionf>) {
        detail::interpolate_sphere_frame_node<T>(node, data, layer, tangents, view, lo, hi, apply_segment);
    } else {
        detail::interpolate_discrete_frame_node<T>(node, layer, view, lo, hi, apply_segment);
    }
}

// The source values of a periodic float data with the node's key values unwrapped, each
// within half a period of the one before, so that the stretch interpolates the short way round.
class Periodic_track {
public:
    Periodic_track(const Value_view<float, const model::Animation_frames>& source, const std::vector<int>& key_frames,
                   float period)
        : source_(&source), key_frames_(&key_frames) {
        for (const int f : key_frames) {
            if (f < 0 || f >= source.size()) throw std::out_of_range("vector::at invalid subscript");
            keys_.push_back(source.at(f));
        }
        detail::unwrap_periodic(std::span<float>(keys_.data(), keys_.size()), period);
    }

    float at(int frame) const {
        if (frame < 0 || frame >= source_->size()) throw std::out_of_range("view_interface::at");
        const auto it = std::lower_bound(key_frames_->begin(), key_frames_->end(), frame);
        if (it != key_frames_->end() && *it == frame)
            return keys_.at(static_cast<std::size_t>(it - key_frames_->begin()));
        return source_->at(frame);
    }
    int size() const { return source_->size(); }

private:
    const Value_view<float, const model::Animation_frames>* source_;
    const std::vector<int>* key_frames_;
    boost::container::small_vector<float, 16> keys_;
};

// Calls body.template operator()<T>() with the data's value type.
template <class Body>
void dispatch_value_type(const model::Data& data, Body&& body) {
    switch (data.type) {
        case 0:
            body.template operator()<bool>();
            return;
        case 1:
            body.template operator()<int>();
            return;
        case 2:
            body.template operator()<float>();
            return;
        case 3:
            body.template operator()<Eigen::Vector3f>();
            return;
        case 5:
            body.template operator()<math::Rotation>();
            return;
        case 8:
            body.template operator()<Eigen::Quaternionf>();
            return;
        default:
            VK_CHECK(false, "the data's value type is not interpolated");
    }
}

// The value at from carried to the repetition of to; the scalar types take no offset.
template <class T, class View>
T offset_value(int from, int to, int period, const Cycle& cycle, int offset_index, const model::Data& data,
               const View& view) {
    if constexpr (std::is_same_v<T, Eigen::Vector3f> || std::is_same_v<T, math::Rotation>) {
        if (!cycle.offset) throw std::out_of_range("cycle offset row out of range");
        if constexpr (std::is_same_v<T, Eigen::Vector3f>) {
            if (data.lerpMode == model::Data::Lerp_mode::Spherical)
                return detail::offset_apply(from, to, period, offset_index, *cycle.offset, data, view,
                                            std::type_identity<detail::S2>{});
        }
        return detail::offset_apply(from, to, period, offset_index, *cycle.offset, data, view, std::type_identity<T>{});
    } else {
        detail::check_offset_row(cycle, offset_index);
        return view.at(from);
    }
}

template <class T>
void copy_node(const Inter_frame_node& node, const model::Data& data, const Layer& layer,
               const Value_view<T, model::Animation_frames>& view) {
    const std::size_t count = std::min(node.sources.size(), node.targets.size());
    if (node.cycle == -1 || node.offset_index == -1) {
        for (std::size_t i = 0; i < count; ++i) {
            const T value = view.at(node.sources[i]);
            view.at(node.targets[i]) = value;
        }
        return;
    }
    // The builder of the node lists an offset cycle's sources one ahead of its targets.
    const Cycle& cycle = layer.cycles.at(static_cast<std::size_t>(node.cycle));
    for (std::size_t i = 0; i + 1 < node.sources.size() && i < node.targets.size(); ++i) {
        const T value = offset_value<T>(node.sources[i + 1], node.targets[i], cycle.active_end - cycle.active_first,
                                        cycle, node.offset_index, data, view);
        view.at(node.targets[i]) = value;
    }
}

}  // namespace

void apply_inter_frame(int rank, const model::Data& data, const Inter_frame_node& node, const Layout& layout,
                       const User_tangents& tangents, model::Animation_frames& frames) {
    if (node.targets.empty()) return;
    const Layer& layer = layout.layers.at(static_cast<std::size_t>(node.layer));
    const detail::Easing_fn easing = choose_easing(layer);
    dispatch_value_type(data, [&]<class T>() {
        const Value_view<T, model::Animation_frames> view(frames, rank);
        if (node.copy == 1) {
            copy_node<T>(node, data, layer, view);
            return;
        }
        const auto [lo, hi] = node_bounds(node, layer, layout);
        const Frame_applier<T> apply_frames = [&](int a, int b, const Interpolant<T>& f) {
            if (a >= b) return;
            const detail::Easing e = easing(layer.keys, layer.cycles, a, b);
            for (int i = a; i < b; ++i) f(detail::eased_time(static_cast<float>(i), e), view.at(i));
        };
        const Segment_applier<T> apply_segment(lo, hi, apply_frames);
        frame_node<T>(node, data, layer, tangents, view, lo, hi, apply_segment);
    });
}

void apply_inter_frame(int rank, const model::Data& data, const Inter_frame_node& node, const Layout& layout,
                       const User_tangents& tangents, const model::Animation_frames& source, const Zoom& zoom,
                       model::Animation_frames& destination) {
    if (node.layer == -1 || node.copy != 0) return;
    const Layer& layer = layout.layers.at(static_cast<std::size_t>(node.layer));
    if (node.targets.empty() && node.first_key > node.last_key) {
        // A wrapping node with no frame between its keys: only keys holding every frame
        // bring values the stretch can spread.
        if (node.cycle == -1) return;
        const Cycle& cycle = layer.cycles.at(static_cast<std::size_t>(node.cycle));
        if (cycle.offset) return;
        if (!detail::every_frame_is_key(
                cycle.keys.at(static_cast<std::size_t>(node.first_key)).effective_interpolation))
            return;
    }
    const detail::Easing_fn easing = choose_easing(layer);
    dispatch_value_type(data, [&]<class T>() {
        const Value_view<T, const model::Animation_frames> view(source, rank);
        const Value_view<T, model::Animation_frames> target(destination, rank);
        const auto [lo, hi] = node_bounds(node, layer, layout);
        const int n = target.size();
        const auto inverse = [&](int j) { return zoom_value_inverse(static_cast<float>(j), zoom); };
        const auto hundredths = [](float x) { return std::round(x * 100.f) / 100.f; };
        // The first destination frame whose source time, to hundredths, is at or after x.
        const auto first_at_or_after = [&](int x) {
            int low = 0;
            int high = n;
            while (low < high) {
                const int mid = low + (high - low) / 2;
                if (hundredths(inverse(mid)) >= static_cast<float>(x))
                    high = mid;
                else
                    low = mid + 1;
            }
            return low;
        };
        const Frame_applier<T> apply_frames = [&](int a, int b, const Interpolant<T>& f) {
            const int i = first_at_or_after(a);
            const int e = first_at_or_after(b);
            if (e <= i) return;
            const float lo2 = static_cast<float>(std::max(zoom.first, a));
            const float hi2 = static_cast<float>(std::min(zoom.end, b));
            const float s0 = lo2 == 0.f ? 1.f : lo2 / inverse(i);
            const float s1 = hi2 / inverse(e);
            const detail::Easing weights = easing(layer.keys, layer.cycles, a, b);
            const float m = static_cast<float>(e - i);
            for (int j = i; j < e; ++j) {
                const float c = static_cast<float>(j - i);
                float t = inverse(j);
                if (zoom.stretch_flag) {
                    // Lands the segment's first frame on lo2 and moves towards the ratio that
                    // would land its end on hi2.
                    const float s = s1 * c / m + s0 * (m - c) / m;
                    if (s != 0.f) t *= s;
                }
                f(detail::eased_time(t, weights), target.at(j));
            }
        };
        const Segment_applier<T> apply_segment(lo, hi, apply_frames);
        if constexpr (std::is_same_v<T, float>) {
            if (data.period) {
                // The source stays as it is: the keys are unwrapped in a copy.
                const Periodic_track track(view, node.sources, *data.period);
                frame_node<T>(node, data, layer, tangents, track, lo, hi, apply_segment);
                return;
            }
        }
        frame_node<T>(node, data, layer, tangents, view, lo, hi, apply_segment);
    });
}

void apply_copy_inter_frame(int rank, const model::Data& data, const Inter_frame_node& node, const Layout& layout,
                            const Zoom& zoom, model::Animation_frames& frames) {
    if (node.copy != 1 || node.cycle == -1) return;
    const Layer& layer = layout.layers.at(static_cast<std::size_t>(node.layer));
    const Cycle& cycle = layer.cycles.at(static_cast<std::size_t>(node.cycle));
    const auto zoomed = [&](int x) {
        return std::clamp(static_cast<int>(std::trunc(zoom_value(static_cast<float>(x), zoom))), 0, zoom.size + 1);
    };
    const int zoomed_period = zoomed(cycle.active_end) - zoomed(cycle.active_first);
    const int period = cycle.active_end - cycle.active_first;
    const int n = static_cast<int>(frames.size());
    const bool offset = node.offset_index != -1;
    dispatch_value_type(data, [&]<class T>() {
        const Value_view<T, model::Animation_frames> view(frames, rank);
        // An offset cycle's node lists its sources one ahead of its targets.
        const std::size_t skip = offset ? 1 : 0;
        for (std::size_t i = 0; i + skip < node.sources.size() && i < node.targets.size(); ++i) {
            const int s = node.sources[i + skip];
            const int t = node.targets[i];
            if (offset) detail::check_offset_row(cycle, node.offset_index);
            const int shift = zoomed_period * (period == 0 ? 0 : (t - s) / period);
            const int first = std::max(zoomed(s), -shift);
            const int last = std::min(std::min(zoomed(s + 1), n), n - shift);
            for (int j = first; j < last; ++j) {
                const T value = offset
                                    ? offset_value<T>(j, j + shift, zoomed_period, cycle, node.offset_index, data, view)
                                    : T(view.at(j));
                view.at(j + shift) = value;
            }
        }
    });
}

}  // namespace domain::scene::interpolation
