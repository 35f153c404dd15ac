#include "rig_engine/interpolators/clamped_spline.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "logger/scoped_logger.h"

namespace rig_engine::interpolators {

namespace {

// Length of interval i; int frames convert their integer difference.
float interval(const range_ref<int>& t, std::ptrdiff_t i) {
    return static_cast<float>(t[i + 1] - t[i]);
}
float interval(const range_ref<float>& t, std::ptrdiff_t i) {
    return t[i + 1] - t[i];
}

template <class Time>
const cubic_spline<Time>& spline_of(const void* context) {
    return *static_cast<const cubic_spline<Time>*>(context);
}

template <class Time>
float sub_at(const void* context, std::ptrdiff_t i) {
    const auto& s = spline_of<Time>(context);
    return continuity_sub(interval(s.times, i - 1));
}

template <class Time>
float diagonal_at(const void* context, std::ptrdiff_t i) {
    const auto& s = spline_of<Time>(context);
    return continuity_diagonal(interval(s.times, i - 1), interval(s.times, i));
}

template <class Time>
float super_at(const void* context, std::ptrdiff_t i) {
    const auto& s = spline_of<Time>(context);
    return continuity_super(interval(s.times, i));
}

template <class Time>
float rhs_at(const void* context, std::ptrdiff_t i) {
    const auto& s = spline_of<Time>(context);
    return continuity_rhs(interval(s.times, i - 1), interval(s.times, i), s.values[i - 1], s.values[i],
                          s.values[i + 1]);
}

// d limited into the range between 0 and s.
float limit_end(float d, float s) {
    if (s > 0.f) {
        if (d < 0.f) return 0.f;
        return s < d ? s : d;
    }
    if (s > d) return s;
    return d > 0.f ? 0.f : d;
}

template <class Time>
void clamped_spline_impl(std::span<float> out, float d_start, float d_end, range_ref<Time> t, range_ref<float> y,
                         range_ref<bool> clamped) {
    const std::ptrdiff_t n = y.size();
    VK_CHECK(n >= 2, "a spline needs two knots");
    VK_CHECK(t.size() == n && static_cast<std::ptrdiff_t>(out.size()) == n, "spline ranges differ in size");
    VK_CHECK(clamped.size() >= n - 1, "a spline needs one clamp flag per interval");
    const auto at = [](std::ptrdiff_t i) { return static_cast<std::size_t>(i); };

    out[0] = d_start;
    out[at(n - 1)] = d_end;
    // Three times the secant slope: the largest end derivative ratio that keeps a cubic
    // Hermite segment monotone.
    const auto slope = [&](std::ptrdiff_t i) { return 3.f * (y[i + 1] - y[i]) / interval(t, i); };
    if (clamped[0]) out[0] = limit_end(d_start, slope(0));
    if (clamped[n - 2]) out[at(n - 1)] = limit_end(d_end, slope(n - 2));

    std::vector<float> lo(at(n), std::numeric_limits<float>::lowest());
    std::vector<float> hi(at(n), std::numeric_limits<float>::max());
    for (std::ptrdiff_t i = 0; i + 1 < n; ++i) {
        if (!clamped[i]) continue;
        const float s = slope(i);
        for (const std::ptrdiff_t k : {i, i + 1}) {
            if (s > 0.f) {
                lo[at(k)] = 0.f;
                hi[at(k)] = std::min(hi[at(k)], s);
            } else {
                lo[at(k)] = std::max(lo[at(k)], s);
                hi[at(k)] = 0.f;
            }
        }
    }

    std::vector<float> beta(at(n), 0.f);
    std::vector<float> delta(at(n), 0.f);
    std::vector<std::uint8_t> fixed(at(n), 0);
    std::ptrdiff_t h = 0;
    while (h != n - 1) {
        std::ptrdiff_t m = h + 1;
        while (m != n - 1 && lo[at(m)] != hi[at(m)]) ++m;
        if (m - h >= 2) {
            const auto len = at(m - h + 1);
            detail::clamped_spline_step<Time>(
                out.subspan(at(h), len), beta, delta, std::span(fixed).subspan(at(h), len),
                std::span<const float>(lo).subspan(at(h), len), std::span<const float>(hi).subspan(at(h), len),
                y.sub(h, m + 1), t.sub(h, m + 1));
        }
        h = m;
    }
}

}  // namespace

template <class Time>
range_ref<float> cubic_spline<Time>::sub_diagonal() const {
    return {this, &sub_at<Time>, 0, values.size()};
}
template <class Time>
range_ref<float> cubic_spline<Time>::diagonal() const {
    return {this, &diagonal_at<Time>, 0, values.size()};
}
template <class Time>
range_ref<float> cubic_spline<Time>::super_diagonal() const {
    return {this, &super_at<Time>, 0, values.size()};
}
template <class Time>
range_ref<float> cubic_spline<Time>::right_hand_side() const {
    return {this, &rhs_at<Time>, 0, values.size()};
}

template <class Time>
std::array<float, 3> cubic_spline<Time>::first_row(normal_tag) const {
    const float h = interval(times, 0);
    return {0.6666667f, 0.33333334f, (values[1] - values[0]) / h};
}

template <class Time>
std::array<float, 3> cubic_spline<Time>::last_row(normal_tag) const {
    const std::ptrdiff_t n = values.size() - 1;
    const float h = interval(times, n - 1);
    return {1.f, 2.f, 3.f * (values[n] - values[n - 1]) / h};
}

template <class Time>
void cubic_spline<Time>::slopes(std::span<float> out, std::span<float> beta, std::span<float> delta, normal_tag start,
                                normal_tag end) const {
    const auto n = static_cast<std::size_t>(values.size());
    VK_CHECK(times.size() == values.size() && out.size() >= n, "spline ranges differ in size");
    const auto [b0, c0, r0] = first_row(start);
    const auto [a_last, b_last, r_last] = last_row(end);
    detail::thomas(out.first(n), beta, delta, sub_diagonal(), diagonal(), super_diagonal(), right_hand_side(), b0, c0,
                   r0, a_last, b_last, r_last);
}

template <class Time>
std::vector<float> cubic_spline<Time>::operator()(normal_tag start, normal_tag end) const {
    const auto n = static_cast<std::size_t>(values.size());
    std::vector<float> out(n), beta(n), delta(n);
    slopes(out, beta, delta, start, end);
    return out;
}

template struct cubic_spline<int>;
template struct cubic_spline<float>;

namespace detail {

namespace {

// The elimination of thomas for K right-hand sides over one matrix: the matrix's pivots are
// computed once and every right-hand side takes the operations thomas gives it alone.
template <std::size_t K>
void thomas_rows(const std::array<std::span<float>, K>& x, std::span<float> beta,
                 const std::array<std::span<float>, K>& delta, range_ref<float> a, range_ref<float> b,
                 range_ref<float> c, const std::array<range_ref<float>, K>& r, float b0, float c0,
                 const std::array<float, K>& d0, float a_last, float b_last, const std::array<float, K>& d_last) {
    const auto n = static_cast<std::ptrdiff_t>(x[0].size());
    VK_CHECK(n >= 2, "a tridiagonal system needs two unknowns");
    VK_CHECK(a.size() >= n && b.size() >= n && c.size() >= n, "tridiagonal rows too short");
    VK_CHECK(static_cast<std::ptrdiff_t>(beta.size()) >= n, "tridiagonal work vectors too short");
    for (std::size_t k = 0; k < K; ++k) {
        VK_CHECK(static_cast<std::ptrdiff_t>(x[k].size()) == n && r[k].size() >= n, "tridiagonal rows too short");
        VK_CHECK(static_cast<std::ptrdiff_t>(delta[k].size()) >= n, "tridiagonal work vectors too short");
    }
    if (n == 2) {
        const float det = b0 * b_last - c0 * a_last;
        for (std::size_t k = 0; k < K; ++k) {
            x[k][0] = (d0[k] * b_last - d_last[k] * c0) / det;
            x[k][1] = (d_last[k] * b0 - d0[k] * a_last) / det;
        }
        return;
    }
    const auto at = [](std::ptrdiff_t i) { return static_cast<std::size_t>(i); };
    beta[0] = b0;
    for (std::size_t k = 0; k < K; ++k) delta[k][0] = d0[k];
    float c_prev = c0;
    for (std::ptrdiff_t i = 1; i <= n - 2; ++i) {
        const float ai = a[i];
        beta[at(i)] = b[i] - ai * c_prev / beta[at(i - 1)];
        for (std::size_t k = 0; k < K; ++k) {
            delta[k][at(i)] = r[k][i] - ai * delta[k][at(i - 1)] / beta[at(i - 1)];
        }
        c_prev = c[i];
    }
    beta[at(n - 1)] = b_last - a_last * c_prev / beta[at(n - 2)];
    for (std::size_t k = 0; k < K; ++k) {
        delta[k][at(n - 1)] = d_last[k] - a_last * delta[k][at(n - 2)] / beta[at(n - 2)];
        x[k][at(n - 1)] = delta[k][at(n - 1)] / beta[at(n - 1)];
    }
    for (std::ptrdiff_t i = n - 2; i >= 1; --i) {
        const float ci = c[i];
        for (std::size_t k = 0; k < K; ++k) x[k][at(i)] = (delta[k][at(i)] - ci * x[k][at(i + 1)]) / beta[at(i)];
    }
    for (std::size_t k = 0; k < K; ++k) x[k][0] = (delta[k][0] - c0 * x[k][1]) / beta[0];
}

}  // namespace

void thomas(std::span<float> x, std::span<float> beta, std::span<float> delta, range_ref<float> a, range_ref<float> b,
            range_ref<float> c, range_ref<float> r, float b0, float c0, float d0, float a_last, float b_last,
            float d_last) {
    thomas_rows<1>({x}, beta, {delta}, a, b, c, {r}, b0, c0, {d0}, a_last, b_last, {d_last});
}

void thomas(std::array<std::span<float>, 3> x, std::span<float> beta, std::array<std::span<float>, 3> delta,
            range_ref<float> a, range_ref<float> b, range_ref<float> c, std::array<range_ref<float>, 3> r, float b0,
            float c0, std::array<float, 3> d0, float a_last, float b_last, std::array<float, 3> d_last) {
    thomas_rows<3>(x, beta, delta, a, b, c, r, b0, c0, d0, a_last, b_last, d_last);
}

template <class Time>
void clamped_spline_step(std::span<float> out, std::span<float> beta, std::span<float> delta,
                         std::span<std::uint8_t> fixed, std::span<const float> lo, std::span<const float> hi,
                         range_ref<float> values, range_ref<Time> times) {
    const auto n = static_cast<std::ptrdiff_t>(out.size());
    VK_CHECK(n >= 3, "a spline run needs three knots");
    VK_CHECK(static_cast<std::ptrdiff_t>(fixed.size()) == n && static_cast<std::ptrdiff_t>(lo.size()) == n &&
                 static_cast<std::ptrdiff_t>(hi.size()) == n && values.size() == n && times.size() == n,
             "spline run ranges differ in size");
    const auto at = [](std::ptrdiff_t i) { return static_cast<std::size_t>(i); };
    std::fill(fixed.begin(), fixed.end(), std::uint8_t{0});
    fixed[0] = fixed[at(n - 1)] = 1;

    const auto solve = [&] {
        std::ptrdiff_t j0 = 0;
        for (std::ptrdiff_t j1 = 1; j1 < n; ++j1) {
            if (!fixed[at(j1)]) continue;
            if (j1 - j0 >= 2) {
                const cubic_spline<Time> rows{times.sub(j0, j1 + 1), values.sub(j0, j1 + 1)};
                thomas(out.subspan(at(j0), at(j1 - j0 + 1)), beta, delta, rows.sub_diagonal(), rows.diagonal(),
                       rows.super_diagonal(), rows.right_hand_side(), 1.f, 0.f, out[at(j0)], 0.f, 1.f, out[at(j1)]);
            }
            j0 = j1;
        }
    };

    for (int pass = 0; pass < 5; ++pass) {
        bool clamped = true;
        while (clamped) {
            solve();
            clamped = false;
            for (std::ptrdiff_t k = 1; k + 1 < n; ++k) {
                float& d = out[at(k)];
                if (d < lo[at(k)]) {
                    d = lo[at(k)];
                } else if (d > hi[at(k)]) {
                    d = hi[at(k)];
                } else {
                    continue;
                }
                fixed[at(k)] = 1;
                clamped = true;
            }
        }
        bool released = false;
        for (std::ptrdiff_t k = 1; k + 1 < n; ++k) {
            if (!fixed[at(k)]) continue;
            const float h0 = static_cast<float>(times[k] - times[k - 1]);
            const float h1 = static_cast<float>(times[k + 1] - times[k]);
            const float d = out[at(k)];
            // The continuity equation's residual: its sign tells which way the knot would move
            // if it were free.
            const float residual = out[at(k - 1)] / h0 + 2.f * d / h0 + 2.f * d / h1 + out[at(k + 1)] / h1 +
                                   3.f * (values[k - 1] - values[k]) / (h0 * h0) +
                                   3.f * (values[k] - values[k + 1]) / (h1 * h1);
            if ((residual > 0.f && d > lo[at(k)]) || (residual < 0.f && d < hi[at(k)])) {
                fixed[at(k)] = 0;
                released = true;
            }
        }
        if (!released) break;
    }
}

template void clamped_spline_step<int>(std::span<float>, std::span<float>, std::span<float>, std::span<std::uint8_t>,
                                       std::span<const float>, std::span<const float>, range_ref<float>,
                                       range_ref<int>);
template void clamped_spline_step<float>(std::span<float>, std::span<float>, std::span<float>, std::span<std::uint8_t>,
                                         std::span<const float>, std::span<const float>, range_ref<float>,
                                         range_ref<float>);

}  // namespace detail

void clamped_spline(std::span<float> out, float d_start, float d_end, range_ref<int> frames, range_ref<float> values,
                    range_ref<bool> clamped) {
    clamped_spline_impl<int>(out, d_start, d_end, frames, values, clamped);
}

void clamped_spline(std::span<float> out, float d_start, float d_end, range_ref<float> times, range_ref<float> values,
                    range_ref<bool> clamped) {
    clamped_spline_impl<float>(out, d_start, d_end, times, values, clamped);
}

}  // namespace rig_engine::interpolators
