#pragma once

// interpolate_frame_node of unit directions (Vector3f data of spherical lerp mode) and of
// quaternions: geodesic splines on the sphere, over either frame view.

#include <array>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "domain/scene/interpolation/detail/component_frame_node.h"
#include "domain/scene/interpolation/detail/frame_node.h"
#include "rig_engine/interpolators/s2.h"

namespace domain::scene::interpolation::detail {

using rig_engine::interpolators::S2;

// Samples of a spherical node: frames, points and each one's user tangents (null for none).
template <class P>
struct Sphere_samples {
    std::vector<int> frames;
    std::vector<P> values;
    std::vector<const std::pair<Tangent_value, Tangent_value>*> tangents;
};

// The derivative at vb (frame b) from va on its other side and vc: the blend of the two
// one-sided geodesic velocities for the spline kinds, towards vc for LINEAR, zero for STEP.
Eigen::Vector3f eval_derivative(GeneralInterpolatorType kind, int a, int b, int c, const S2& va, const S2& vb,
                                const S2& vc);
Eigen::Vector4f eval_derivative(GeneralInterpolatorType kind, int a, int b, int c, const Eigen::Quaternionf& va,
                                const Eigen::Quaternionf& vb, const Eigen::Quaternionf& vc);
// The end derivatives of a direction node, through the three-sample velocity clamp when
// clamp is set.
Eigen::Vector3f eval_left_derivative(GeneralInterpolatorType kind, int a, int b, int c, const S2& va, const S2& vb,
                                     const S2& vc, bool clamp);
Eigen::Vector3f eval_right_derivative(GeneralInterpolatorType kind, int a, int b, int c, const S2& va, const S2& vb,
                                      const S2& vc, bool clamp);

// Dispatches the samples of a node on the first sample interpolator and writes every segment.
void interpolate(const Eigen::Vector3f& d_start, const Eigen::Vector3f& d_end, const Sphere_samples<S2>& samples,
                 const std::vector<GeneralInterpolatorType>& interpolators,
                 const Segment_applier<Eigen::Vector3f>& apply_segment, bool keep_raw_spline_ends);
void interpolate(const Eigen::Vector4f& d_start, const Eigen::Vector4f& d_end,
                 const Sphere_samples<Eigen::Quaternionf>& samples,
                 const std::vector<GeneralInterpolatorType>& interpolators,
                 const Segment_applier<Eigen::Quaternionf>& apply_segment, bool keep_raw_spline_ends);

// The left and right derivative at each sample of a node, as interpolate draws it: unset on
// the sides it does not reach (left of the first sample, right of the last). User tangents
// at group ends are reported projected onto the sample's tangent space.
template <class D>
struct Sample_velocities {
    std::vector<std::optional<D>> left;
    std::vector<std::optional<D>> right;
};
Sample_velocities<Eigen::Vector3f> velocities(const Eigen::Vector3f& d_start, const Eigen::Vector3f& d_end,
                                              const Sphere_samples<S2>& samples,
                                              const std::vector<GeneralInterpolatorType>& interpolators);
Sample_velocities<Eigen::Vector4f> velocities(const Eigen::Vector4f& d_start, const Eigen::Vector4f& d_end,
                                              const Sphere_samples<Eigen::Quaternionf>& samples,
                                              const std::vector<GeneralInterpolatorType>& interpolators);

// The direction at from carried to the repetition of to: turned by the cycle's rotation once
// per whole period; the position offset does not act on directions.
template <class View>
Eigen::Vector3f offset_apply(int from, int to, int period, int offset_index, const Offset& offset, const model::Data&,
                             const View& view, std::type_identity<S2>) {
    check_offset_row(offset, offset_index);
    const Eigen::Quaternionf q = offset.rotation_deltas[static_cast<std::size_t>(offset_index)];
    Eigen::Vector3f v = view.at(from);
    if (!(offset.offset_mask & 2)) return v;
    const Eigen::Quaternionf m = to >= from ? q : offset_inverse(q);
    const int n = repetitions(from, to, period);
    for (int i = 0; i < n; ++i) v = rotate_as_stored(m, v);
    return v;
}

template <class P>
struct Sphere_point;

template <>
struct Sphere_point<S2> {
    using stored = Eigen::Vector3f;
    using derivative = Eigen::Vector3f;
    static S2 of(const Eigen::Vector3f& v) { return S2(v); }
};

template <>
struct Sphere_point<Eigen::Quaternionf> {
    using stored = Eigen::Quaternionf;
    using derivative = Eigen::Vector4f;
    static const Eigen::Quaternionf& of(const Eigen::Quaternionf& q) { return q; }
};

// What a spherical node hands to its kernels: samples, their interpolators and the node's
// end derivatives.
template <class P>
struct Sphere_node {
    using D = typename Sphere_point<P>::derivative;
    Sphere_samples<P> samples;
    std::vector<GeneralInterpolatorType> interpolators;
    D d_start = D::Zero();
    D d_end = D::Zero();
};

// The samples and end derivatives of a direction (P = S2) or quaternion node, read from view
// folded into [lo, hi); the interpolation and the graph editor's velocities share them.
template <class P, class View>
Sphere_node<P> sphere_node(const Inter_frame_node& node, const model::Data& data, const Layer& layer,
                           const User_tangents& tangents, const View& view, int lo, int hi) {
    using Type = GeneralInterpolatorType;
    using Point = Sphere_point<P>;
    const std::vector<Key>& keys = node_keys(layer, node);
    const int period = hi - lo;
    Node_frames nf = node_frames(node, keys, period);

    Sphere_node<P> out;
    out.interpolators = sample_interpolators(node, keys, nf);
    const std::vector<Type>& interpolators = out.interpolators;
    Sphere_samples<P>& samples = out.samples;
    samples.frames = std::move(nf.frames);
    const std::size_t m = samples.frames.size();
    samples.values.reserve(m);
    samples.tangents.reserve(m);
    for (const int f : samples.frames) {
        const int folded = fold(f, lo, period);
        samples.values.push_back(Point::of(view.at(folded)));
        const std::pair<Tangent_value, Tangent_value>* entry = nullptr;
        if (!tangents.empty()) {
            const auto it = tangents.find({node.data, folded});
            if (it != tangents.end()) entry = &it->second;
        }
        samples.tangents.push_back(entry);
    }

    // (far, end, neighbour) at one end; directions take the cycle's rotation across an
    // offset cycle's seam, quaternions the first repetition's value.
    const auto ends = [&](int a, int b, bool at_start) -> std::array<P, 3> {
        const int c = at_start ? node.left_frame : node.right_frame;
        if (node.offset_index == -1)
            return {Point::of(view.at(fold(a, lo, period))), Point::of(view.at(fold(b, lo, period))),
                    Point::of(view.at(fold(c, lo, period)))};
        const Cycle& cycle = layer.cycles.at(static_cast<std::size_t>(node.cycle));
        std::array<P, 3> ends{Point::of(view.at(a)), Point::of(view.at(b)), P{}};
        if (at_start ? c >= lo : c < hi) {
            ends[2] = Point::of(view.at(c));
            return ends;
        }
        const std::size_t n = cycle.keys.size();
        if (n < 2) throw std::out_of_range("an offset cycle needs two keys");
        const int frame = at_start ? lo + cycle.keys[n - 2].frame - hi + 1 : hi - lo - 1 + cycle.keys[1].frame;
        if constexpr (std::is_same_v<P, S2>) {
            if (!cycle.offset) throw std::out_of_range("cycle offset row out of range");
            ends[2] =
                S2(offset_apply(first_repetition_frame(frame, cycle), frame, cycle.active_end - cycle.active_first,
                                node.offset_index, *cycle.offset, data, view, std::type_identity<S2>{}));
        } else {
            ends[2] = offset_apply<P>(frame, cycle, node.offset_index, view);
        }
        return ends;
    };

    if (m >= 2) {
        const int start = samples.frames.front();
        const int end = samples.frames.back();
        const int second = samples.frames[1];
        const int before_last = samples.frames[m - 2];
        const auto s = ends(second, start, true);
        const auto e = ends(before_last, end, false);
        const auto left = static_cast<Type>(node.left_kind);
        const auto right = static_cast<Type>(node.right_kind);
        if constexpr (std::is_same_v<P, S2>) {
            const Type last = interpolators.size() == 1 ? interpolators[0] : interpolators.at(m - 2);
            const bool clamp_start = interpolators[0] == Type::CLAMPED_BEZIER && left != Type::STEP;
            const bool clamp_end = last == Type::CLAMPED_BEZIER && right != Type::STEP;
            out.d_start = eval_left_derivative(left, second, start, node.left_frame, s[0], s[1], s[2], clamp_start);
            out.d_end = eval_right_derivative(right, before_last, end, node.right_frame, e[0], e[1], e[2], clamp_end);
        } else {
            out.d_start = eval_derivative(left, second, start, node.left_frame, s[0], s[1], s[2]);
            out.d_end = eval_derivative(right, before_last, end, node.right_frame, e[0], e[1], e[2]);
        }
    }
    return out;
}

// Fills the frames of a direction (P = S2) or quaternion data between the keys of node.
template <class P, class View>
void interpolate_sphere_frame_node(const Inter_frame_node& node, const model::Data& data, const Layer& layer,
                                   const User_tangents& tangents, const View& view, int lo, int hi,
                                   const Segment_applier<typename Sphere_point<P>::stored>& apply_segment) {
    const Sphere_node<P> n = sphere_node<P>(node, data, layer, tangents, view, lo, hi);
    interpolate(n.d_start, n.d_end, n.samples, n.interpolators, apply_segment, false);
}

}  // namespace domain::scene::interpolation::detail
