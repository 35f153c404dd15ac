#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "domain/scene/interpolation/detail/erased_type_range_ref.h"

// Knot derivatives of cubic Hermite splines that are twice continuously differentiable, with
// given end derivatives and optionally monotone (clamped) intervals.
namespace rig_engine::interpolators {

template <class T>
using range_ref = domain::scene::interpolation::detail::erased_type_range_ref<T>;

// A natural end of a spline: zero second derivative at that knot.
struct normal_tag {};

// The coefficients of interior row i of the continuity system below, from the lengths h0 and
// h1 of intervals i − 1 and i and the values y0, y1, y2 at knots i − 1, i, i + 1.
inline float continuity_sub(float h0) {
    return 1.f / h0;
}
inline float continuity_diagonal(float h0, float h1) {
    return 2.f / h0 + 2.f / h1;
}
inline float continuity_super(float h1) {
    return 1.f / h1;
}
inline float continuity_rhs(float h0, float h1, float y0, float y1, float y2) {
    return 3.f * (y2 - y1) / (h1 * h1) + 3.f * (y1 - y0) / (h0 * h0);
}

// The interior rows of a twice-differentiable spline through (times, values) for thomas:
// row i states that the second derivatives of intervals i − 1 and i agree at knot i. Times
// are int frames (interval lengths are the converted integer differences) or float times.
template <class Time>
struct cubic_spline {
    range_ref<Time> times;
    range_ref<float> values;

    range_ref<float> sub_diagonal() const;
    range_ref<float> diagonal() const;
    range_ref<float> super_diagonal() const;
    range_ref<float> right_hand_side() const;

    // The first row (b0, c0, r0) of a natural start: 2/3 d0 + 1/3 d1 = secant slope.
    std::array<float, 3> first_row(normal_tag) const;
    // The last row (a_last, b_last, r_last) of a natural end: d_{N-1} + 2 d_N = 3 secant slope.
    std::array<float, 3> last_row(normal_tag) const;
    // The knot slopes with natural ends into out; out, beta and delta (work) hold at least
    // values.size() >= 2 floats, knots strictly increasing.
    void slopes(std::span<float> out, std::span<float> beta, std::span<float> delta, normal_tag, normal_tag) const;
    // The same into a new vector of values.size() slopes.
    std::vector<float> operator()(normal_tag start, normal_tag end) const;
};

namespace detail {

// Solves the tridiagonal system of x.size() >= 2 unknowns whose first row is (b0, c0 | d0),
// last row (a_last, b_last | d_last) and interior rows come from a, b, c, r (each covering the
// same indices as x). No pivoting: the callers' systems are diagonally dominant. beta and delta
// are work vectors of at least x.size() floats.
void thomas(std::span<float> x, std::span<float> beta, std::span<float> delta, range_ref<float> a, range_ref<float> b,
            range_ref<float> c, range_ref<float> r, float b0, float c0, float d0, float a_last, float b_last,
            float d_last);
// The same solve for three right-hand sides over one matrix (x[k] from r[k], d0[k] and
// d_last[k], delta[k] its work vector), the matrix eliminated once: each x[k] is bit for bit the
// single solve's.
void thomas(std::array<std::span<float>, 3> x, std::span<float> beta, std::array<std::span<float>, 3> delta,
            range_ref<float> a, range_ref<float> b, range_ref<float> c, std::array<range_ref<float>, 3> r, float b0,
            float c0, std::array<float, 3> d0, float a_last, float b_last, std::array<float, 3> d_last);

// Solves one run of at least three knots whose end derivatives are given in out, keeping each
// inner derivative within [lo, hi] by an active set capped at five passes.
template <class Time>
void clamped_spline_step(std::span<float> out, std::span<float> beta, std::span<float> delta,
                         std::span<std::uint8_t> fixed, std::span<const float> lo, std::span<const float> hi,
                         range_ref<float> values, range_ref<Time> times);

}  // namespace detail

// Fills out (n zeros on entry) with the knot derivatives (value per time unit) of the spline
// through (times, values): out[0] and out[n − 1] are d_start and d_end, each limited into
// [min(0, s), max(0, s)] (s three times the secant slope) when its interval is clamped;
// clamped[i] keeps interval i monotone. Needs n >= 2 and clamped.size() >= n − 1.
void clamped_spline(std::span<float> out, float d_start, float d_end, range_ref<int> frames, range_ref<float> values,
                    range_ref<bool> clamped);
void clamped_spline(std::span<float> out, float d_start, float d_end, range_ref<float> times, range_ref<float> values,
                    range_ref<bool> clamped);

}  // namespace rig_engine::interpolators
