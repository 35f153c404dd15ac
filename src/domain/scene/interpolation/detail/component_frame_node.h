#pragma once

// interpolate_frame_node of Vector3f and of Euler rotations: the float algorithm run on each
// component, with the rigid or rotational offset of offset cycles.

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/euler_angles.h"
#include "common/math/rotation.h"
#include "common/math/rotation_utils.h"
#include "domain/scene/interpolation/detail/frame_node.h"

namespace domain::scene::interpolation::detail {

// Repetitions between from and to; none for a period of 0.
inline int repetitions(int from, int to, int period) {
    return period == 0 ? 0 : std::abs(to - from) / period;
}

// q's inverse as the conjugate over the squared norm; zero for a zero quaternion.
inline Eigen::Quaternionf offset_inverse(const Eigen::Quaternionf& q) {
    const float n = q.squaredNorm();
    if (!(n > 0.f)) return Eigen::Quaternionf(0.f, 0.f, 0.f, 0.f);
    return Eigen::Quaternionf(q.w() / n, -q.x() / n, -q.y() / n, -q.z() / n);
}

// v turned by q used as stored, without normalisation.
inline Eigen::Vector3f rotate_as_stored(const Eigen::Quaternionf& q, const Eigen::Vector3f& v) {
    const Eigen::Vector3f r = q.vec();
    const Eigen::Vector3f e = 2.f * r.cross(v);
    return (v + q.w() * e) + r.cross(e);
}

inline void check_offset_row(const Offset& offset, int offset_index) {
    const auto row = static_cast<std::size_t>(offset_index);
    if (offset_index < 0 || row >= offset.base_positions.size() || row >= offset.position_deltas.size() ||
        row >= offset.rotation_deltas.size())
        throw std::out_of_range("cycle offset row out of range");
}

// The position at from carried to the repetition of to: the cycle's rigid step (rotation
// about the pivot, then translation) once per whole period between them.
template <class View>
Eigen::Vector3f offset_apply(int from, int to, int period, int offset_index, const Offset& offset, const model::Data&,
                             const View& view, std::type_identity<Eigen::Vector3f>) {
    check_offset_row(offset, offset_index);
    const auto row = static_cast<std::size_t>(offset_index);
    const Eigen::Quaternionf q = offset.rotation_deltas[row];
    const Eigen::Quaternionf inverse = offset_inverse(q);
    Eigen::Vector3f p = view.at(from);
    if (!(offset.offset_mask & 1)) return p;
    const int n = repetitions(from, to, period);
    const Eigen::Vector3f& translation = offset.position_deltas[row];
    if (!(offset.offset_mask & 2)) return p + translation * static_cast<float>(to < from ? -n : n);
    if (n <= 0) return p;
    const Eigen::Vector3f& pivot = offset.base_positions[row];
    if (to >= from) {
        for (int i = 0; i < n; ++i) p = pivot + rotate_as_stored(q, p - pivot);
        Eigen::Vector3f u = translation;
        for (int i = 0; i < n; ++i) {
            p += u;
            u = rotate_as_stored(q, u);
        }
    } else {
        for (int i = 0; i < n; ++i) p = pivot + rotate_as_stored(inverse, p - pivot);
        Eigen::Vector3f u = rotate_as_stored(inverse, translation);
        for (int i = 0; i < n; ++i) {
            p -= u;
            u = rotate_as_stored(inverse, u);
        }
    }
    return p;
}

// The rotation at from carried to the repetition of to: the cycle's rotation composed on
// the left once per whole period, re-expressed as Euler angles.
template <class View>
math::Rotation offset_apply(int from, int to, int period, int offset_index, const Offset& offset,
                            const model::Data& data, const View& view, std::type_identity<math::Rotation>) {
    check_offset_row(offset, offset_index);
    const Eigen::Quaternionf q = offset.rotation_deltas[static_cast<std::size_t>(offset_index)];
    const math::Rotation v = view.at(from);
    if (!(offset.offset_mask & 2)) return v;
    const int n = repetitions(from, to, period);
    const Eigen::Quaternionf m = to < from ? offset_inverse(q) : q;
    Eigen::Quaternionf p = v.toQuaternion();
    for (int i = 0; i < n; ++i) p = m * p;
    if (data.lerpMode == model::Data::Lerp_mode::Linear && data.applyEulerFilter)
        return math::eulerFlip(v.angles(), math::quaternionToEulerAngles(p));
    return math::Rotation(p);
}

// The frame of the first repetition that frame f repeats.
inline int first_repetition_frame(int f, const Cycle& cycle) {
    const int period = cycle.active_end - cycle.active_first;
    if (period == 0) return f;
    const int f0 = cycle.keys.at(0).frame;
    int r = (f - f0) % period;
    if (r < 0) r += period;
    return f0 + r;
}

// Value of another repetition for the neighbour of an end derivative at frame f.
template <class T, class View>
T offset_neighbour(int f, const Cycle& cycle, int offset_index, const model::Data& data, const View& view) {
    if (!cycle.offset) throw std::out_of_range("cycle offset row out of range");
    return offset_apply(first_repetition_frame(f, cycle), f, cycle.active_end - cycle.active_first, offset_index,
                        *cycle.offset, data, view, std::type_identity<T>{});
}

// How the componentwise instances see their value type.
template <class T>
struct Components;

template <>
struct Components<Eigen::Vector3f> {
    static const Eigen::Vector3f& of(const Eigen::Vector3f& v) { return v; }
    static float& at(Eigen::Vector3f& v, int c) { return v[c]; }
};

template <>
struct Components<math::Rotation> {
    static const Eigen::Vector3f& of(const math::Rotation& v) { return v.angles(); }
    static float& at(math::Rotation& v, int c) { return v.angles()[c]; }
};

// Fills the frames of a Vector3f or Euler rotation data between the keys of node: each
// component as a float track under the same keys; user tangents count only as T.
template <class T, class View>
void interpolate_component_frame_node(const Inter_frame_node& node, const model::Data& data, const Layer& layer,
                                      const User_tangents& tangents, const View& view, int lo, int hi,
                                      const Segment_applier<T>& apply_segment) {
    using Type = GeneralInterpolatorType;
    using C = Components<T>;
    const std::vector<Key>& keys = node_keys(layer, node);
    const int period = hi - lo;
    Node_frames nf = node_frames(node, keys, period);
    const std::vector<Type> interpolators = sample_interpolators(node, keys, nf);
    const std::size_t m = nf.frames.size();

    std::vector<Eigen::Vector3f> values;
    values.reserve(m);
    std::vector<const std::pair<Tangent_value, Tangent_value>*> entries(m, nullptr);
    for (std::size_t i = 0; i < m; ++i) {
        const int folded = fold(nf.frames[i], lo, period);
        values.push_back(C::of(view.at(folded)));
        if (!tangents.empty()) {
            const auto it = tangents.find({node.data, folded});
            if (it != tangents.end()) entries[i] = &it->second;
        }
    }

    // (far, end, neighbour) at one end of the node; the neighbour in another repetition of
    // an offset cycle takes the cycle's offset.
    const auto ends = [&](int a, int b, bool at_start) {
        const int c = at_start ? node.left_frame : node.right_frame;
        if (node.offset_index == -1)
            return std::array<Eigen::Vector3f, 3>{C::of(view.at(fold(a, lo, period))),
                                                  C::of(view.at(fold(b, lo, period))),
                                                  C::of(view.at(fold(c, lo, period)))};
        const Cycle& cycle = layer.cycles.at(static_cast<std::size_t>(node.cycle));
        std::array<Eigen::Vector3f, 3> out{C::of(view.at(a)), C::of(view.at(b)), Eigen::Vector3f::Zero()};
        if (at_start ? c >= lo : c < hi) {
            out[2] = C::of(view.at(c));
            return out;
        }
        const std::size_t n = cycle.keys.size();
        if (n < 2) throw std::out_of_range("an offset cycle needs two keys");
        const int frame = at_start ? lo + cycle.keys[n - 2].frame - hi + 1 : hi - lo - 1 + cycle.keys[1].frame;
        out[2] = C::of(offset_neighbour<T>(frame, cycle, node.offset_index, data, view));
        return out;
    };
    std::array<Eigen::Vector3f, 3> start_values{};
    std::array<Eigen::Vector3f, 3> end_values{};
    if (m >= 2) {
        start_values = ends(nf.frames[1], nf.frames.front(), true);
        end_values = ends(nf.frames[m - 2], nf.frames.back(), false);
    }

    const Frame_applier<T>& vector_frames = apply_segment.frames();
    Samples samples;
    samples.frames = std::move(nf.frames);
    samples.values.resize(m);
    samples.tangents.assign(m, nullptr);
    std::vector<std::pair<Tangent_value, Tangent_value>> component_tangents(m);
    for (int c = 0; c < 3; ++c) {
        for (std::size_t i = 0; i < m; ++i) {
            samples.values[i] = values[i][c];
            if (!entries[i]) continue;
            // Only T counts as a tangent; the float kernels see its component.
            const auto side = [c](const Tangent_value& v) -> Tangent_value {
                if (const T* t = std::get_if<T>(&v)) return C::of(*t)[c];
                return std::monostate{};
            };
            component_tangents[i] = {side(entries[i]->first), side(entries[i]->second)};
            samples.tangents[i] = &component_tangents[i];
        }
        float d_start = 0.f;
        float d_end = 0.f;
        if (m >= 2) {
            d_start = eval_derivative(static_cast<Type>(node.left_kind), samples.frames[1], samples.frames.front(),
                                      node.left_frame, start_values[0][c], start_values[1][c], start_values[2][c]);
            d_end = eval_derivative(static_cast<Type>(node.right_kind), samples.frames[m - 2], samples.frames.back(),
                                    node.right_frame, end_values[0][c], end_values[1][c], end_values[2][c]);
        }
        const Frame_applier<float> component_frames = [&vector_frames, c](int a, int b, const Interpolant<float>& f) {
            vector_frames(a, b, [&f, c](float t, T& out) { f(t, C::at(out, c)); });
        };
        const Segment_applier<float> component_segment(apply_segment.lo(), apply_segment.hi(), component_frames);
        interpolate(d_start, d_end, samples, interpolators, component_segment, false);
    }
}

}  // namespace domain::scene::interpolation::detail
