#pragma once

// The pieces of the inter-frame evaluation of one data: views, appliers, easing, end
// derivatives, derivative groups and interpolants. Private to the interpolation; included by
// its sources and tests.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "domain/scene/interpolation/inter_frame_apply.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/layers/general_interpolator_type.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::interpolation {

// Writes the value of a data at a fractional frame time into the stored value.
template <class T>
using Interpolant = std::function<void(float time, T& out)>;

// Writes the frames [a, b) with f at their (eased or zoomed) times.
template <class T>
using Frame_applier = std::function<void(int a, int b, const Interpolant<T>& f)>;

// The values of type T of one data (at rank) over the frames of an animation; Frames is
// model::Animation_frames, const for the read-only source of a stretch.
template <class T, class Frames>
class Value_view {
public:
    using reference = std::conditional_t<std::is_const_v<Frames>, const T&, T&>;

    Value_view(Frames& frames, int rank) : frames_(&frames), rank_(rank) {}

    // The value at frame; std::out_of_range "view_interface::at" for a frame outside the
    // animation, std::out_of_range for a rank outside the frame's array.
    reference at(int frame) const {
        if (frame < 0 || static_cast<std::size_t>(frame) >= frames_->size())
            throw std::out_of_range("view_interface::at");
        return model::values<T>((*frames_)[static_cast<std::size_t>(frame)]).at(static_cast<std::size_t>(rank_));
    }
    int size() const { return static_cast<int>(frames_->size()); }

private:
    Frames* frames_;
    int rank_;
};

// Splits a segment [a, b) at hi of the bounds [lo, hi): what lies at or beyond hi is written
// at the start of the bounds, at the time it has in the segment.
template <class T>
class Segment_applier {
public:
    Segment_applier(int lo, int hi, const Frame_applier<T>& frames) : lo_(lo), hi_(hi), frames_(&frames) {}

    void operator()(int a, int b, const Interpolant<T>& f) const {
        if (b <= hi_) {
            (*frames_)(a, b, f);
            return;
        }
        const float hi = static_cast<float>(hi_);
        const float lo = static_cast<float>(lo_);
        const Interpolant<T> shifted = [&f, hi, lo](float t, T& out) { f((t + hi) - lo, out); };
        if (a < hi_) {
            (*frames_)(a, hi_, f);
            (*frames_)(lo_, lo_ + b - hi_, shifted);
        } else {
            (*frames_)(a - (hi_ - lo_), b - (hi_ - lo_), shifted);
        }
    }

    int lo() const { return lo_; }
    int hi() const { return hi_; }
    const Frame_applier<T>& frames() const { return *frames_; }

private:
    int lo_;
    int hi_;
    const Frame_applier<T>* frames_;
};

namespace detail {

// Easing of a segment [a, b): out weight, in weight, start frame and end frame.
struct Easing {
    float w_out;
    float w_in;
    int k0;
    int k1;
};

// Default weights that leave the timing unchanged.
inline constexpr float kDefaultOutWeight = 0.3333333f;
inline constexpr float kDefaultInWeight = 0.6666667f;

Easing easing_weights_plain(const std::vector<Key>& keys, const std::vector<Cycle>& cycles, int a, int b);
Easing easing_weights_cyclic(const std::vector<Key>& keys, const std::vector<Cycle>& cycles, int a, int b);
using Easing_fn = Easing (*)(const std::vector<Key>&, const std::vector<Cycle>&, int, int);

// Moves each value after the first by whole periods to within half a period of the one
// before it; a difference of exactly half a period turns round.
void unwrap_periodic(std::span<float> values, float period);

// Time t moved along the cubic timing curve of easing; exactly t at the default weights.
float eased_time(float t, const Easing& easing);

// Frame f folded into [lo, lo + period); unchanged for a period of 0.
inline int fold(int f, int lo, int period) {
    return period == 0 ? f : lo + (f - lo + period) % period;
}

// The difference quotient towards the neighbour c: from a for the spline kinds, from b for
// LINEAR, 0 for STEP; any other kind is a broken precondition.
float eval_derivative(GeneralInterpolatorType kind, int a, int b, int c, float va, float vb, float vc);

// Samples of a node: frames, values and each one's user tangents (null for none).
struct Samples {
    std::vector<int> frames;
    std::vector<float> values;
    std::vector<const std::pair<Tangent_value, Tangent_value>*> tangents;
};

// Calls handler(ds, de, first, end) per group of samples, cut at keys carrying a float user
// tangent on either side.
void group_by_derivatives(float d_start, float d_end, const Samples& samples,
                          const std::function<void(float, float, int, int)>& handler);

// A cubic Hermite segment between two samples, in frames from the first one.
struct Hermite {
    float t0;
    float y0;
    float d0;
    float c2;
    float c3;

    static Hermite make(int t0, int t1, float y0, float y1, float d0, float d1);
    float operator()(float t) const {
        const float s = t - t0;
        return y0 + s * (d0 + s * (c2 + s * c3));
    }
};

// Linear blend between two samples, exact at both ends.
float linear_value(float t, int t0, int t1, float y0, float y1);

// Dispatches the samples of a node on the first sample interpolator and writes every segment.
// keep_raw_spline_ends leaves the solved spline ends in place of the user tangents.
void interpolate(float d_start, float d_end, const Samples& samples,
                 const std::vector<GeneralInterpolatorType>& interpolators, const Segment_applier<float>& apply_segment,
                 bool keep_raw_spline_ends);

}  // namespace detail

}  // namespace domain::scene::interpolation
