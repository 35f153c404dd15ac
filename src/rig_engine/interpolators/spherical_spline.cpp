#include "rig_engine/interpolators/spherical_spline.h"

#include <algorithm>
#include <cmath>

#include <boost/container/small_vector.hpp>

#include "logger/scoped_logger.h"
#include "rig_engine/interpolators/geodesic_detail.h"
#include "rig_engine/interpolators/s3.h"
#include "rig_engine/interpolators/vector_lerp.h"

namespace rig_engine::interpolators {

namespace {

constexpr int kSweeps = 128;

// The sweeps only interpolate halfway or twice as far, where the weights of the geodesic
// interpolation reduce to sums: the midpoint of p and q is (p + q) normalised, and the point
// as far beyond q as p is before it is 2(p·q)q − p. Degenerate pairs take the general
// interpolation, so the results agree with it up to rounding.

// Quaternions sweep as their coefficients.
Eigen::Vector4f sweep_point(const Eigen::Quaternionf& q) {
    return q.coeffs();
}
Eigen::Quaternionf point_of(const Eigen::Vector4f& v) {
    return Eigen::Quaternionf(v);
}
bool same_bits(const Eigen::Vector4f& a, const Eigen::Vector4f& b) {
    return a == b;
}
[[gnu::always_inline]] inline Eigen::Vector4f halfway(const Eigen::Vector4f& p, const Eigen::Vector4f& q) {
    const float c = p.dot(q);
    if (c < -0.9999995f || (c >= 1.f && p == q)) return p;
    return detail::normalised(Eigen::Vector4f(p + q));
}
[[gnu::always_inline]] inline Eigen::Vector4f twice(const Eigen::Vector4f& p, const Eigen::Vector4f& q) {
    const float c = std::min(p.dot(q), 1.f);
    if (c < -0.9999995f || (c >= 1.f && p == q)) return p;
    return detail::normalised(Eigen::Vector4f(2.f * c * q - p));
}

// Directions sweep as a unit vector and a length, so that no step measures its inputs again;
// the length is interpolated as the general interpolation does.
struct Direction {
    Eigen::Vector3f unit;
    float length;
};
Direction sweep_point(const S2& a) {
    const float length = a.vector().norm();
    return {length > 0.f ? Eigen::Vector3f(a.vector() / length) : a.vector(), length};
}
S2 point_of(const Direction& d) {
    return S2(d.length * d.unit);
}
bool same_bits(const Direction& a, const Direction& b) {
    return a.unit == b.unit && a.length == b.length;
}
// Vanishing or nearly opposite directions, where the general interpolation has its own rules.
bool general(const Direction& a, const Direction& b, float c) {
    return a.length < 1e-6f || b.length < 1e-6f || c < -0.99999f;
}
// Kept out of line so that the common path stays small.
[[gnu::noinline]] Direction general_lerp(const Direction& a, const Direction& b, float t) {
    return sweep_point(lerp(point_of(a), point_of(b), t));
}
[[gnu::always_inline]] inline Direction halfway(const Direction& a, const Direction& b) {
    if (general(a, b, a.unit.dot(b.unit))) return general_lerp(a, b, 0.5f);
    const Eigen::Vector3f sum = a.unit + b.unit;
    return {sum * (1.f / sum.norm()), std::lerp(a.length, b.length, 0.5f)};
}
[[gnu::always_inline]] inline Direction twice(const Direction& a, const Direction& b) {
    const float c = a.unit.dot(b.unit);
    if (general(a, b, c)) return general_lerp(a, b, 2.f);
    return {2.f * c * b.unit - a.unit, std::lerp(a.length, b.length, 2.f)};
}

// Any other fraction: the point at angle tθ along the great circle, θ taken from the sine
// and cosine together, which keeps it accurate for close points too.
Eigen::Vector4f towards(const Eigen::Vector4f& p, const Eigen::Vector4f& q, float t) {
    if (t == 0.5f) return halfway(p, q);
    const float c = std::clamp(p.dot(q), -1.f, 1.f);
    if (c < -0.9999995f || (c >= 1.f && p == q)) return p;
    const Eigen::Vector4f across = q - c * p;
    const float sine = across.norm();
    if (!(sine > 0.f)) return p;
    const float angle = t * std::atan2(sine, c);
    return detail::normalised(Eigen::Vector4f(std::cos(angle) * p + (std::sin(angle) / sine) * across));
}
Direction towards(const Direction& a, const Direction& b, float t) {
    if (t == 0.5f) return halfway(a, b);
    const float c = a.unit.dot(b.unit);
    if (general(a, b, c)) return general_lerp(a, b, t);
    const Eigen::Vector3f across = b.unit - c * a.unit;
    const float sine = across.norm();
    const float length = std::lerp(a.length, b.length, t);
    if (!(sine > 0.f)) return {a.unit, length};
    const float angle = t * std::atan2(sine, c);
    return {std::cos(angle) * a.unit + (std::sin(angle) / sine) * across, length};
}

template <class Point, class Tangent>
std::vector<Tangent> bezier_spline(const Tangent& ds, const Tangent& de, sphere_range<Point> q, sphere_range<int> t,
                                   int* sweeps) {
    VK_CHECK(q.size() == t.size() && q.size() >= 2, "a spherical spline needs as many frames as values, at least two");
    const auto n = static_cast<std::size_t>(q.size());
    std::vector<Tangent> result(n, Tangent::Zero());
    result.front() = ds;
    result.back() = de;
    if (sweeps) *sweeps = 0;
    if (n == 2) return result;
    std::vector<float> gap(n - 1);
    for (std::size_t k = 0; k + 1 < n; ++k)
        gap[k] = static_cast<float>(t[static_cast<std::ptrdiff_t>(k + 1)]) -
                 static_cast<float>(t[static_cast<std::ptrdiff_t>(k)]);
    std::vector<Point> values(n);
    for (std::size_t k = 0; k < n; ++k) values[k] = q[static_cast<std::ptrdiff_t>(k)];

    using V = decltype(sweep_point(values[0]));
    // Control points one frame ahead of each sample along its derivative. The points three
    // frames from each inner sample along its chords and the blend weights never move, and
    // each point one frame behind a sample serves two candidates: all are computed once.
    std::vector<V> p(n);
    std::vector<V> c(n);
    std::vector<V> behind3(n);
    std::vector<V> ahead3(n);
    std::vector<float> weight(n);
    for (std::size_t k = 0; k < n; ++k) p[k] = sweep_point(values[k]);
    c[0] = sweep_point(exp(values[0], ds, 1.f));
    c[n - 1] = sweep_point(exp(values[n - 1], de, 1.f));
    for (std::size_t j = 1; j + 1 < n; ++j) {
        const float d0 = gap[j - 1];
        const float d1 = gap[j];
        const Point back = lerp(values[j], values[j - 1], -1.f / d0);
        const Point ahead = lerp(values[j], values[j + 1], 1.f / d1);
        c[j] = sweep_point(lerp(back, ahead, d0 / (d0 + d1)));
        behind3[j] = sweep_point(lerp(values[j], values[j - 1], 3.f / d0));
        ahead3[j] = sweep_point(lerp(values[j], values[j + 1], 3.f / d1));
        weight[j] = d0 / (d0 + d1);
    }

    std::vector<V> next(n);
    std::vector<V> behind(n);
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        for (std::size_t j = 1; j < n; ++j) behind[j] = twice(c[j], p[j]);
        for (std::size_t j = 1; j + 1 < n; ++j) {
            const V left = twice(twice(p[j - 1], halfway(behind3[j], c[j - 1])), halfway(p[j], behind[j]));
            const V right = twice(c[j], halfway(p[j], twice(p[j + 1], halfway(ahead3[j], behind[j + 1]))));
            next[j] = towards(left, right, weight[j]);
        }
        bool changed = false;
        for (std::size_t j = 1; j + 1 < n; ++j) {
            const V moved = halfway(c[j], next[j]);
            if (!same_bits(moved, c[j])) changed = true;
            c[j] = moved;
        }
        if (sweeps) ++*sweeps;
        // Every later sweep would repeat this one bit for bit.
        if (!changed) break;
    }
    for (std::size_t j = 1; j + 1 < n; ++j) result[j] = log(values[j], point_of(c[j]));
    return result;
}

template <class Point>
Point pyramid(const Point& p0, const Point& p1, const Point& p2, const Point& p3, float t0, float t1, float t2,
              float t3, float t) {
    const Point a1 = lerp(p0, p1, (t - t0) / (t1 - t0));
    const Point a2 = lerp(p1, p2, (t - t1) / (t2 - t1));
    const Point a3 = lerp(p2, p3, (t - t2) / (t3 - t2));
    const Point b1 = lerp(a1, a2, (t - t0) / (t2 - t0));
    const Point b2 = lerp(a2, a3, (t - t1) / (t3 - t1));
    return lerp(b1, b2, (t - t1) / (t2 - t1));
}

// The chord velocity from a to b over the frames between them; zero when not finite.
Eigen::Vector3f chord(const S2& a, const S2& b, int ta, int tb) {
    const Eigen::Vector3f w = log(a, b) / (static_cast<float>(tb) - static_cast<float>(ta));
    return w.allFinite() ? w : Eigen::Vector3f::Zero();
}

float closeness(const Eigen::Vector3f& a, const Eigen::Vector3f& b, float threshold) {
    const float cosine = std::clamp(a.dot(b), -1.f, 1.f);
    return std::clamp((cosine - threshold) / (1.f - threshold), 0.f, 1.f);
}

void clamp_one(Eigen::Vector3f& d, const S2& a, const S2& b, const Eigen::Vector3f& na, const Eigen::Vector3f& nb,
               const Eigen::Vector3f& nc, const Eigen::Vector3f& w0, const Eigen::Vector3f& w1) {
    const float g = std::max(std::clamp(w0.dot(w1), -1.f, 1.f), 0.f);
    const float h = std::lerp(0.866f, 0.9999f, g);
    const float c = closeness(na, nb, h);
    const float bb = closeness(nb, nc, h);
    if (!(c > 0.f || bb > 0.f)) return;
    const Eigen::Vector3f e = parallel_transport(a, b, w0);
    const Eigen::Vector3f f = lerp(d, e, c);
    const Eigen::Vector3f q = lerp(d, w1, bb);
    d = lerp(f, q, c < bb ? bb : 1.f - c);
}

}  // namespace

std::vector<Eigen::Vector3f> S_bezier_spline(const Eigen::Vector3f& ds, const Eigen::Vector3f& de,
                                             sphere_range<S2> values, sphere_range<int> frames, int* sweeps) {
    return bezier_spline<S2, Eigen::Vector3f>(ds, de, values, frames, sweeps);
}

std::vector<Eigen::Vector4f> S_bezier_spline(const Eigen::Vector4f& ds, const Eigen::Vector4f& de,
                                             sphere_range<Eigen::Quaternionf> values, sphere_range<int> frames,
                                             int* sweeps) {
    return bezier_spline<Eigen::Quaternionf, Eigen::Vector4f>(ds, de, values, frames, sweeps);
}

S2 catmull_rom(const S2& p0, const S2& p1, const S2& p2, const S2& p3, float t0, float t1, float t2, float t3,
               float t) {
    return pyramid(p0, p1, p2, p3, t0, t1, t2, t3, t);
}

Eigen::Quaternionf catmull_rom(const Eigen::Quaternionf& p0, const Eigen::Quaternionf& p1, const Eigen::Quaternionf& p2,
                               const Eigen::Quaternionf& p3, float t0, float t1, float t2, float t3, float t) {
    return pyramid(p0, p1, p2, p3, t0, t1, t2, t3, t);
}

void S_velocities_clamp(Eigen::Vector3f& d, sphere_range<S2> values, const int (&frames)[3], sphere_range<bool> flags) {
    VK_CHECK(values.size() == 3 && flags.size() == 3, "the velocity clamp of one derivative takes three samples");
    const S2 a = values[0];
    const S2 b = values[1];
    const S2 c = values[2];
    const Eigen::Vector3f w0 = flags[0] || flags[1] ? chord(a, b, frames[0], frames[1]) : Eigen::Vector3f::Zero();
    const Eigen::Vector3f w1 = flags[1] || flags[2] ? chord(b, c, frames[1], frames[2]) : Eigen::Vector3f::Zero();
    clamp_one(d, a, b, detail::normalised(a.vector()), detail::normalised(b.vector()), detail::normalised(c.vector()),
              w0, w1);
}

void S_velocities_clamp(std::vector<Eigen::Vector3f>& d, sphere_range<S2> values, sphere_range<int> frames,
                        sphere_range<bool> flags) {
    const auto n = static_cast<std::ptrdiff_t>(d.size());
    VK_CHECK(values.size() == n && frames.size() == n && flags.size() == n && n >= 2,
             "the velocity clamp of a group takes one direction, frame and flag per derivative");
    if (n == 2) return;
    boost::container::small_vector<S2, 32> points;
    boost::container::small_vector<Eigen::Vector3f, 32> unit;
    boost::container::small_vector<bool, 32> flag;
    for (std::ptrdiff_t k = 0; k < n; ++k) {
        points.push_back(values[k]);
        unit.push_back(detail::normalised(points.back().vector()));
        flag.push_back(flags[k]);
    }
    boost::container::small_vector<Eigen::Vector3f, 32> w;
    for (std::ptrdiff_t k = 0; k + 1 < n; ++k)
        w.push_back(flag[static_cast<std::size_t>(k)] || flag[static_cast<std::size_t>(k + 1)]
                        ? chord(points[static_cast<std::size_t>(k)], points[static_cast<std::size_t>(k + 1)], frames[k],
                                frames[k + 1])
                        : Eigen::Vector3f::Zero());
    for (std::size_t j = 1; j + 1 < static_cast<std::size_t>(n); ++j) {
        if (!(flag[j - 1] || flag[j])) continue;
        clamp_one(d[j], points[j - 1], points[j], unit[j - 1], unit[j], unit[j + 1], w[j - 1], w[j]);
    }
}

}  // namespace rig_engine::interpolators
