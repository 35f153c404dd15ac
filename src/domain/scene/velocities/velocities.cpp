#include "domain/scene/velocities/velocities.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "common/math/rotation.h"
#include "domain/scene/interpolation/detail/component_frame_node.h"
#include "domain/scene/interpolation/detail/frame_node.h"
#include "domain/scene/interpolation/detail/inter_frame_kernels.h"
#include "domain/scene/interpolation/detail/sphere_frame_node.h"
#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/layers/layer.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/scene.h"
#include "rig_engine/interpolators/clamped_spline.h"

namespace domain::scene {

namespace {

using Type = GeneralInterpolatorType;
using interpolation::Inter_frame_node;

bool bezier_type(Type t) {
    return t == Type::BEZIER || t == Type::LOW_AMPLITUDE_BEZIER || t == Type::CLAMPED_BEZIER;
}

// The node's range [lo, hi), the one it folds and unwraps its frames by.
std::pair<int, int> node_range(const Inter_frame_node& node, const interpolation::Layout& layout) {
    const auto& layer = layout.layers.at(static_cast<std::size_t>(node.layer));
    if (node.cycle == -1) return get_bounds(layer, layout.frames.first, layout.frames.second);
    const auto& cycle = layer.cycles.at(static_cast<std::size_t>(node.cycle));
    if (cycle.offset) return {cycle.keys.at(0).frame, cycle.keys.back().frame + 1};
    return {cycle.active_first, cycle.active_end};
}

int fold(int f, int lo, int hi) {
    const int p = hi - lo;
    return p <= 0 ? f : lo + ((f - lo) % p + p) % p;
}

// Reads and writes the components of one value type as floats.
template <class T>
struct Components;
template <>
struct Components<float> {
    static constexpr int count = 1;
    static float get(const float& v, int) { return v; }
    static void set(float& v, int, float x) { v = x; }
};
template <>
struct Components<Eigen::Vector3f> {
    static constexpr int count = 3;
    static float get(const Eigen::Vector3f& v, int c) { return v[c]; }
    static void set(Eigen::Vector3f& v, int c, float x) { v[c] = x; }
};
template <>
struct Components<math::Rotation> {
    static constexpr int count = 3;
    static float get(const math::Rotation& v, int c) { return v.angles()[c]; }
    static void set(math::Rotation& v, int c, float x) { v.angles()[c] = x; }
};

// Derivatives of one float track at its samples: left and right per sample, unset where the
// method writes nothing.
struct Sides {
    std::vector<std::optional<float>> left;
    std::vector<std::optional<float>> right;
};

struct Track {
    std::vector<int> frames;
    std::vector<float> values;
    std::vector<std::optional<float>> user_left;
    std::vector<std::optional<float>> user_right;
};

float slope(const Track& t, std::size_t a, std::size_t b) {
    return (t.values[b] - t.values[a]) / static_cast<float>(t.frames[b] - t.frames[a]);
}

Sides solve(const Track& t, const std::vector<Type>& types, float left_default, float right_default) {
    const std::size_t m = t.frames.size();
    Sides out{std::vector<std::optional<float>>(m), std::vector<std::optional<float>>(m)};
    if (m < 2) return out;
    const Type method = types.front();
    const auto type_of = [&](std::size_t i) { return types.size() == 1 ? types.front() : types.at(i); };
    if (method == Type::LINEAR) {
        for (std::size_t k = 0; k + 1 < m; ++k) out.right[k] = out.left[k + 1] = slope(t, k, k + 1);
        return out;
    }
    if (method == Type::STEP) {
        for (std::size_t k = 0; k + 1 < m; ++k) out.right[k] = out.left[k + 1] = 0.f;
        return out;
    }
    const bool spline = method == Type::BEZIER || method == Type::CLAMPED_BEZIER;
    if (!spline && method != Type::LOW_AMPLITUDE_BEZIER && method != Type::FIXED && method != Type::AI) return out;
    const auto central = [&](std::size_t k) {
        return (t.values[k + 1] - t.values[k - 1]) / static_cast<float>(t.frames[k + 1] - t.frames[k - 1]);
    };
    std::size_t a = 0;
    while (a + 1 < m) {
        std::size_t b = a + 1;
        while (b + 1 < m && !t.user_left[b] && !t.user_right[b]) ++b;
        const float start = t.user_right[a] ? *t.user_right[a] : (a > 0 ? central(a) : left_default);
        const float end = t.user_left[b] ? *t.user_left[b] : (b + 1 < m ? central(b) : right_default);
        const std::size_t n = b - a + 1;
        std::vector<float> d(n, 0.f);
        if (spline) {
            std::vector<bool> clamped(n - 1);
            for (std::size_t i = 0; i + 1 < n; ++i) clamped[i] = type_of(a + i) == Type::CLAMPED_BEZIER;
            const std::span<const int> xs(t.frames.data() + a, n);
            const std::span<const float> ys(t.values.data() + a, n);
            rig_engine::interpolators::clamped_spline(d, start, end, interpolation::detail::erase_range<int>(xs),
                                                      interpolation::detail::erase_range<float>(ys),
                                                      interpolation::detail::erase_range<bool>(clamped));
            if (t.user_right[a]) d.front() = *t.user_right[a];
            if (t.user_left[b]) d.back() = *t.user_left[b];
        } else {
            d.front() = start;
            d.back() = end;
            for (std::size_t i = 1; i + 1 < n; ++i) d[i] = central(a + i);
        }
        out.right[a] = d.front();
        out.left[b] = d.back();
        for (std::size_t i = 1; i + 1 < n; ++i) out.left[a + i] = out.right[a + i] = d[i];
        a = b;
    }
    return out;
}

// The node's default end derivative from its neighbour frame of kind, for float values.
float end_default(Type kind, int neighbour, float v_neighbour, int f0, float v0, int f1, float v1) {
    switch (kind) {
        case Type::STEP:
            return 0.f;
        case Type::LINEAR:
            return (v_neighbour - v0) / static_cast<float>(neighbour - f0);
        default:
            return (v_neighbour - v1) / static_cast<float>(neighbour - f1);
    }
}

template <class T>
void node_velocities(const Inter_frame_node& node, const model::Data& data, const interpolation::Layout& layout,
                     int type_rank, int data_rank, const model::Animation_frames& animation,
                     const layers::special::VelocitiesForInterpolator& user, Key_velocities& result) {
    const auto& layer = layout.layers.at(static_cast<std::size_t>(node.layer));
    const auto& keys = interpolation::detail::node_keys(layer, node);
    const int n = static_cast<int>(keys.size());
    const auto [lo, hi] = node_range(node, layout);
    const int period = hi - lo;
    const int first = node.first_key;
    const int last = node.last_key <= first ? node.last_key + n : node.last_key;
    const auto key_frame = [&](int i) { return keys.at(static_cast<std::size_t>(i % n)).frame + (i / n) * period; };
    const Type first_type = keys.at(static_cast<std::size_t>(first)).effective_interpolation;
    std::vector<int> frames;
    std::vector<Type> types;
    if (first_type == Type::FIXED || first_type == Type::AI) {
        for (int f = key_frame(first); f <= key_frame(last); ++f) frames.push_back(f);
        types = {Type::FIXED};
    } else {
        for (int i = first; i <= last; ++i) frames.push_back(key_frame(i));
        if (node.forced_type != static_cast<std::uint8_t>(Type::NONE)) {
            types = {static_cast<Type>(node.forced_type)};
        } else {
            for (int i = first; i < last; ++i)
                types.push_back(keys.at(static_cast<std::size_t>(i % n)).effective_interpolation);
            if (types.empty()) types.push_back(first_type);
        }
    }
    const auto value = [&](int f) -> const T& {
        return model::values<T>(animation.at(static_cast<std::size_t>(fold(f, lo, hi))))
            .at(static_cast<std::size_t>(type_rank));
    };
    // The neighbour value of an end derivative, as the interpolation reads it: across the seam
    // of an offset cycle it comes from another repetition, carried by the cycle's offset.
    const auto neighbour = [&](bool at_start) -> T {
        const int c = at_start ? node.left_frame : node.right_frame;
        if (node.offset_index == -1) return value(c);
        const interpolation::Value_view<T, const model::Animation_frames> view(animation, type_rank);
        if (at_start ? c >= lo : c < hi) return view.at(c);
        const auto& cycle = layer.cycles.at(static_cast<std::size_t>(node.cycle));
        const std::size_t count = cycle.keys.size();
        if (count < 2) throw std::out_of_range("an offset cycle needs two keys");
        const int frame = at_start ? lo + cycle.keys[count - 2].frame - hi + 1 : hi - lo - 1 + cycle.keys[1].frame;
        if constexpr (std::is_same_v<T, Eigen::Vector3f> || std::is_same_v<T, math::Rotation>) {
            return interpolation::detail::offset_neighbour<T>(frame, cycle, node.offset_index, data, view);
        } else {
            return interpolation::detail::offset_apply<T>(frame, cycle, node.offset_index, view);
        }
    };
    const std::size_t m = frames.size();
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int>) {
        for (std::size_t k = 0; k < m; ++k) {
            (void)value(frames[k]);
            auto& entry = result[static_cast<std::uint64_t>(fold(frames[k], lo, hi))];
            if (k > 0) entry.first = T{};
            if (k + 1 < m) entry.second = T{};
        }
    } else {
        using C = Components<T>;
        std::vector<Sides> sides;
        for (int c = 0; c < C::count; ++c) {
            Track track;
            track.frames = frames;
            for (const int f : frames) {
                track.values.push_back(C::get(value(f), c));
                std::optional<float> l;
                std::optional<float> r;
                const auto it = user.find({data_rank, fold(f, lo, hi)});
                if (it != user.end()) {
                    if (const T* v = std::get_if<T>(&it->second.first)) l = C::get(*v, c);
                    if (const T* v = std::get_if<T>(&it->second.second)) r = C::get(*v, c);
                }
                track.user_left.push_back(l);
                track.user_right.push_back(r);
            }
            float left_default = 0.f;
            float right_default = 0.f;
            if (m >= 2) {
                left_default =
                    end_default(static_cast<Type>(node.left_kind), node.left_frame, C::get(neighbour(true), c),
                                frames[0], track.values[0], frames[1], track.values[1]);
                right_default =
                    end_default(static_cast<Type>(node.right_kind), node.right_frame, C::get(neighbour(false), c),
                                frames[m - 1], track.values[m - 1], frames[m - 2], track.values[m - 2]);
            }
            sides.push_back(solve(track, types, left_default, right_default));
        }
        for (std::size_t k = 0; k < m; ++k) {
            // A wrapped key reports at the frame it stands for.
            auto& entry = result[static_cast<std::uint64_t>(fold(frames[k], lo, hi))];
            const auto side = [&](auto member, layers::VelocityValue& slot) {
                if (!(sides[0].*member)[k]) return;
                T v{};
                for (int c = 0; c < C::count; ++c)
                    C::set(v, c, (sides[static_cast<std::size_t>(c)].*member)[k].value_or(0.f));
                slot = v;
            };
            side(&Sides::left, entry.first);
            side(&Sides::right, entry.second);
        }
    }
}

// Directions (P = S2) and quaternions: the samples, end derivatives and kernels of the
// interpolation itself, so the tangents are those of the drawn curve.
template <class P>
void sphere_node_velocities(const Inter_frame_node& node, const model::Data& data, const interpolation::Layout& layout,
                            int type_rank, const model::Animation_frames& animation,
                            const layers::special::VelocitiesForInterpolator& user, Key_velocities& result) {
    namespace detail = interpolation::detail;
    const auto& layer = layout.layers.at(static_cast<std::size_t>(node.layer));
    const auto [lo, hi] = node_range(node, layout);
    const interpolation::Value_view<typename detail::Sphere_point<P>::stored, const model::Animation_frames> view(
        animation, type_rank);
    const interpolation::User_tangents& tangents = user;
    const auto n = detail::sphere_node<P>(node, data, layer, tangents, view, lo, hi);
    const auto v = detail::velocities(n.d_start, n.d_end, n.samples, n.interpolators);
    for (std::size_t k = 0; k < n.samples.frames.size(); ++k) {
        auto& entry = result[static_cast<std::uint64_t>(fold(n.samples.frames[k], lo, hi))];
        if (v.left[k]) entry.first = *v.left[k];
        if (v.right[k]) entry.second = *v.right[k];
    }
}

}  // namespace

Key_velocities getVelocities(const model::Data& data, const std::set<std::uint64_t>& frames, const layers::Layer& layer,
                             const model::Topology& topology, const interpolation::Interpolator& interpolator,
                             const model::Animation_frames& animation,
                             const layers::special::VelocitiesForInterpolator& user) {
    Key_velocities result;
    result.reserve(frames.size());
    const auto& container = topology.data();
    const int rank = static_cast<int>(container.rank<model::data_mode_rank_tag>(data));
    const int type_rank = static_cast<int>(container.rank<model::data_type_rank_tag>(data));
    const auto& inters = interpolator.inters;
    const auto begin = std::lower_bound(inters.begin(), inters.end(), rank,
                                        [](const Inter_frame_node& n, int d) { return n.data < d; });
    const auto end =
        std::upper_bound(begin, inters.end(), rank, [](int d, const Inter_frame_node& n) { return d < n.data; });
    const auto& layout = interpolator.layout;
    for (auto node = begin; node != end; ++node) {
        if (node->copy != 0 || node->first_key < 0) continue;
        // Every node counts, those that wrap around their range too: their keys are unwrapped
        // by the node's own range.
        const auto& keys =
            interpolation::detail::node_keys(layout.layers.at(static_cast<std::size_t>(node->layer)), *node);
        const int n = static_cast<int>(keys.size());
        const auto [lo, hi] = node_range(*node, layout);
        const int a = keys.at(static_cast<std::size_t>(node->first_key)).frame;
        const int b = keys.at(static_cast<std::size_t>(node->last_key % n)).frame +
                      (node->last_key <= node->first_key ? hi - lo : 0);
        const auto asked = frames.lower_bound(static_cast<std::uint64_t>(std::max(a, 0)));
        if (asked == frames.end() || *asked > static_cast<std::uint64_t>(std::max(b, 0))) continue;
        switch (data.type) {
            case 0:
                node_velocities<bool>(*node, data, layout, type_rank, rank, animation, user, result);
                break;
            case 1:
                node_velocities<int>(*node, data, layout, type_rank, rank, animation, user, result);
                break;
            case 2:
                node_velocities<float>(*node, data, layout, type_rank, rank, animation, user, result);
                break;
            case 3:
                if (data.lerpMode != model::Data::Lerp_mode::Spherical)
                    node_velocities<Eigen::Vector3f>(*node, data, layout, type_rank, rank, animation, user, result);
                else
                    sphere_node_velocities<interpolation::detail::S2>(*node, data, layout, type_rank, animation, user,
                                                                      result);
                break;
            case 5:
                node_velocities<math::Rotation>(*node, data, layout, type_rank, rank, animation, user, result);
                break;
            case 8:
                sphere_node_velocities<Eigen::Quaternionf>(*node, data, layout, type_rank, animation, user, result);
                break;
            default:
                break;
        }
    }
    const std::uint64_t count = animation.size();
    for (auto it = result.begin(); it != result.end();) {
        const std::uint64_t c = it->first;
        if (!frames.contains(c)) {
            it = result.erase(it);
            continue;
        }
        // Only a node that wraps around its range reaches the left side of frame 0 and the
        // right side of the last frame, from its unwrapped sample past the range's end: no
        // frame lies there, so the drawn curve has no such side.
        if (c == 0) it->second.first = {};
        if (c + 1 == count) it->second.second = {};
        if (c >= 1 && c + 1 <= count && !bezier_type(layer.interval(c - 1).interpolation)) it->second.first = {};
        if (c + 2 <= count && !bezier_type(layer.interval(c).interpolation)) it->second.second = {};
        ++it;
    }
    return result;
}

Key_velocities getVelocities(const model::Data& data, const std::set<std::uint64_t>& frames, const layers::Layer& layer,
                             const Scene& scene) {
    return getVelocities(data, frames, layer, scene.getTopology(), scene.get_interpolator(), scene.get_animation(),
                         scene.getVelocities());
}

}  // namespace domain::scene
