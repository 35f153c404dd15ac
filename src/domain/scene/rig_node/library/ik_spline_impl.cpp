#include "domain/scene/rig_node/library/ik_spline_impl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "common/math/two_vector_turn.h"
#include "rig_engine/interpolators/clamped_spline.h"

namespace domain::scene::rig_node::library::detail {

namespace {

using Eigen::Quaternionf;
using Eigen::Vector3f;
using rig_engine::interpolators::normal_tag;
using rig_engine::interpolators::range_ref;

// Work arrays reused across evaluations on one thread, so a frame allocates nothing once
// they have grown.
struct Scratch {
    std::vector<float> segments, chord, lengths, stations, knots, slopes, beta, delta, rows, cumulative, twists;
    std::vector<Vector3f> points, positions, directions;
    std::vector<Quaternionf> rotations;
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// One coordinate of a point list, seen as a range of floats.
struct Coordinate {
    const Vector3f* points;
    int axis;
};
float coordinate_at(const void* context, std::ptrdiff_t i) {
    const auto* c = static_cast<const Coordinate*>(context);
    return c->points[i][c->axis];
}
float knot_at(const void* context, std::ptrdiff_t i) {
    return static_cast<const float*>(context)[i];
}

// A bone length as the chain uses it: anything but a finite positive number counts as 1.
float bone_length(float l) {
    return std::isfinite(l) && l > 0.f ? l : 1.f;
}

}  // namespace

void scanl(std::span<const float> values, std::span<float> out, float start) {
    out[0] = start;
    for (std::size_t i = 0; i < values.size(); ++i) out[i + 1] = out[i] + values[i];
}

namespace {

// v normalised, then normalised again as the two-vector turn does with its inputs.
Vector3f twice_normalized(const Vector3f& v) {
    return math::normalizedPacked(math::normalizedPacked(v));
}

// extract_twist with its directions given: u1 and u2 are the normalised (q1 · Y) and (q2 · Y)
// normalised once more (the two-vector turn's own first step), y2 is q2 · Y.
float twist_between(const Quaternionf& q1, const Quaternionf& q2, const Vector3f& u1, const Vector3f& u2,
                    const Vector3f& y2) {
    const Quaternionf d = q2 * (math::fromNormalizedVectors(u1, u2) * q1).inverse();
    const Eigen::AngleAxisf angle_axis(d);
    const float side = angle_axis.axis().dot(y2);
    const float sign = side > 0.f ? 1.f : (side < 0.f ? -1.f : 0.f);
    return angle_axis.angle() * sign;
}

}  // namespace

float extract_twist(const Quaternionf& q1, const Quaternionf& q2) {
    const Vector3f y = Vector3f::UnitY();
    const Vector3f y2 = q2 * y;
    return twist_between(q1, q2, twice_normalized(q1 * y), twice_normalized(y2), y2);
}

void generate_positions(std::span<const Vector3f> points, std::span<const float> knots, std::span<const float> stations,
                        std::span<Vector3f> out, std::span<float> slopes, std::span<float> beta, std::span<float> delta,
                        std::span<float> rows) {
    const std::size_t n = points.size();
    const auto count = static_cast<std::ptrdiff_t>(n);
    const range_ref<float> times{knots.data(), &knot_at, 0, count};
    // The matrix of the solve depends on the knots alone: its rows and the three coordinates'
    // right-hand sides are the spline's continuity rows, filled in one sweep, and the one
    // solver eliminates the matrix once for the three.
    const auto row = [&](std::size_t k) { return rows.subspan(k * n, n); };
    const auto array = [&](std::size_t k) { return range_ref<float>{row(k).data(), &knot_at, 0, count}; };
    std::fill(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(6 * n), 0.f);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const float h0 = knots[i] - knots[i - 1];
        const float h1 = knots[i + 1] - knots[i];
        row(0)[i] = rig_engine::interpolators::continuity_sub(h0);
        row(1)[i] = rig_engine::interpolators::continuity_diagonal(h0, h1);
        row(2)[i] = rig_engine::interpolators::continuity_super(h1);
        for (int axis = 0; axis < 3; ++axis) {
            row(3 + static_cast<std::size_t>(axis))[i] = rig_engine::interpolators::continuity_rhs(
                h0, h1, points[i - 1][axis], points[i][axis], points[i + 1][axis]);
        }
    }
    std::array<float, 3> first_rhs{}, last_rhs{};
    std::array<float, 2> first_row{}, last_row{};
    for (int axis = 0; axis < 3; ++axis) {
        const auto k = static_cast<std::size_t>(axis);
        const Coordinate coordinate{points.data(), axis};
        const rig_engine::interpolators::cubic_spline<float> spline{times, {&coordinate, &coordinate_at, 0, count}};
        const auto [b0, c0, r0] = spline.first_row(normal_tag{});
        const auto [a_last, b_last, r_last] = spline.last_row(normal_tag{});
        first_row = {b0, c0};
        last_row = {a_last, b_last};
        first_rhs[k] = r0;
        last_rhs[k] = r_last;
    }
    const auto slopes_of = [&](std::size_t k) { return slopes.subspan(k * n, n); };
    const auto delta_of = [&](std::size_t k) { return delta.subspan(k * n, n); };
    rig_engine::interpolators::detail::thomas({slopes_of(0), slopes_of(1), slopes_of(2)}, beta,
                                              {delta_of(0), delta_of(1), delta_of(2)}, array(0), array(1), array(2),
                                              {array(3), array(4), array(5)}, first_row[0], first_row[1], first_rhs,
                                              last_row[0], last_row[1], last_rhs);
    for (int axis = 0; axis < 3; ++axis) {
        const std::span<const float> d = slopes_of(static_cast<std::size_t>(axis));
        // The stations rise: each segment's cubic is set up once, when the first station on it
        // comes.
        std::size_t j = 0;
        const std::size_t last = n - 2;
        float y0 = 0.f, d0 = 0.f, a2 = 0.f, a3 = 0.f;
        std::size_t segment = n;
        for (std::size_t i = 0; i < stations.size(); ++i) {
            const float s = stations[i];
            while (j < last && s >= knots[j + 1]) ++j;
            if (j != segment) {
                segment = j;
                const float h = knots[j + 1] - knots[j];
                y0 = points[j][axis];
                const float dy = points[j + 1][axis] - y0;
                d0 = d[j];
                const float d1 = d[j + 1];
                a2 = (3.f * dy - (2.f * d0 + d1) * h) / (h * h);
                a3 = ((d0 + d1) * h - 2.f * dy) / (h * h * h);
            }
            const float t = s - knots[j];
            out[i][axis] = y0 + t * (d0 + t * (a2 + t * a3));
        }
    }
}

void generate_twists(std::span<const Quaternionf> orientations, std::span<const float> knots,
                     std::span<const float> stations, std::span<float> cumulative, std::span<float> out) {
    const std::size_t m = orientations.size();
    cumulative[0] = 0.f;
    // extract_twist of each neighbouring pair, each orientation's Y direction normalised once.
    Vector3f u_previous = twice_normalized(orientations[0] * Vector3f::UnitY());
    for (std::size_t k = 1; k < m; ++k) {
        const Vector3f y = orientations[k] * Vector3f::UnitY();
        const Vector3f u = twice_normalized(y);
        cumulative[k] = cumulative[k - 1] + twist_between(orientations[k - 1], orientations[k], u_previous, u, y);
        u_previous = u;
    }
    std::size_t i = 0;
    for (std::size_t k = 0; k + 1 < m; ++k) {
        for (; i < stations.size() && stations[i] < knots[k + 1]; ++i) {
            const float l = (stations[i] - knots[k]) / (knots[k + 1] - knots[k]);
            out[i] = std::lerp(cumulative[k], cumulative[k + 1], l);
        }
    }
    for (; i < stations.size(); ++i) out[i] = cumulative[m - 1];
}

void generate_rotations(std::span<const Vector3f> directions, std::span<Quaternionf> rotations) {
    for (std::size_t i = 0; i + 1 < directions.size(); ++i) {
        rotations[i + 1] = math::fromNormalizedVectors(directions[i], directions[i + 1]) * rotations[i];
    }
}

void ik_spline_impl(std::span<const Vector3f> points, std::span<const Quaternionf> orientations,
                    std::span<const float> lengths, std::span<Vector3f> out_positions,
                    std::span<Quaternionf> out_orientations) {
    const std::size_t n = lengths.size();
    if (n == 0) return;
    const std::size_t k_count = points.size();
    Scratch& w = scratch();

    w.segments.resize(k_count - 1);
    for (std::size_t k = 1; k < k_count; ++k) w.segments[k - 1] = (points[k] - points[k - 1]).norm();
    w.chord.resize(k_count);
    scanl(w.segments, w.chord, 0.f);

    w.lengths.resize(n);
    for (std::size_t i = 0; i < n; ++i) w.lengths[i] = bone_length(lengths[i]);
    w.stations.resize(n + 1);
    scanl(w.lengths, w.stations, 0.f);

    // A zero knot interval would divide by zero in the solve: coincident neighbours count once.
    w.points.assign(1, points[0]);
    w.knots.assign(1, 0.f);
    for (std::size_t k = 1; k < k_count; ++k) {
        if (w.segments[k - 1] > 0.f) {
            w.points.push_back(points[k]);
            w.knots.push_back(w.chord[k]);
        }
    }

    w.rotations.resize(n);
    if (w.points.size() == 1) {
        // Every bone sits on the one point and has no direction to turn or twist about.
        for (std::size_t i = 0; i < n; ++i) {
            out_positions[i] = points[0];
            out_orientations[i] = orientations[0];
        }
        return;
    }

    const std::size_t distinct = w.points.size();
    w.slopes.resize(3 * distinct);
    w.beta.resize(distinct);
    w.delta.resize(3 * distinct);
    w.rows.resize(6 * distinct);
    w.positions.resize(n + 1);
    generate_positions(w.points, w.knots, w.stations, w.positions, w.slopes, w.beta, w.delta, w.rows);
    const auto& p = w.positions;

    // Each bone's direction serves the turns onto it and from it and the twist about it.
    w.directions.resize(n);
    for (std::size_t i = 0; i < n; ++i) w.directions[i] = math::normalizedPacked(p[i + 1] - p[i]);
    w.rotations[0] = math::fromNormalizedVectors(math::normalizedPacked(w.points[1] - w.points[0]), w.directions[0]) *
                     orientations[0];
    if (n >= 2) {
        w.cumulative.resize(orientations.size());
        w.twists.resize(n);
        generate_twists(orientations, w.chord, std::span<const float>(w.stations).first(n), w.cumulative, w.twists);
        generate_rotations(w.directions, w.rotations);
        for (std::size_t i = 0; i < n; ++i) {
            const Vector3f& u = w.directions[i];
            const float half = 0.5f * w.twists[i];
            const float s = std::sin(half);
            w.rotations[i] = Quaternionf(std::cos(half), u.x() * s, u.y() * s, u.z() * s) * w.rotations[i];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        out_positions[i] = p[i];
        out_orientations[i] = w.rotations[i];
    }
}

}  // namespace domain::scene::rig_node::library::detail
