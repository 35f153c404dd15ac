#include "rig_engine/common/twist_distribution.h"

#include <algorithm>
#include <cmath>

#include <Eigen/Geometry>

namespace rig_engine::common {

namespace twist_distribution_detail {

namespace {

template <class T>
using Vector = Eigen::Matrix<T, 3, 1>;

// The shortest vector that still has a direction.
template <class T>
constexpr T kShortest = T(0.000001);

template <class T>
std::optional<Vector<T>> normalised(const Vector<T>& v) {
    const T length = v.norm();
    if (!std::isfinite(length) || length < kShortest<T>) return std::nullopt;
    return Vector<T>(v / length);
}

// 2π in the scalar type.
template <class T>
constexpr T kTurn = T(6.283185307179586);

template <class T>
Vector<T> axisOf(std::span<const Vector<T>> positions, const Twist_distribution_frame& frame) {
    return positions[static_cast<std::size_t>(frame.axis_point)] - positions[static_cast<std::size_t>(frame.origin)];
}

template <class T>
Vector<T> offsetOf(std::span<const Vector<T>> positions, const Twist_distribution_frame& frame) {
    return positions[static_cast<std::size_t>(frame.third_point)] - positions[static_cast<std::size_t>(frame.origin)];
}

template <class T>
bool hasAxis(std::span<const Vector<T>> positions, const Twist_distribution_frame& frame) {
    return normalised<T>(axisOf<T>(positions, frame)).has_value();
}

// Turns the frame's third point by angle (radians) about the frame's axis.
template <class T>
void rotate(std::span<Vector<T>> positions, const Twist_distribution_frame& frame, T angle) {
    const auto origin = static_cast<std::size_t>(frame.origin);
    const auto third = static_cast<std::size_t>(frame.third_point);
    const auto axis = normalised<T>(positions[static_cast<std::size_t>(frame.axis_point)] - positions[origin]);
    if (!axis) return;
    const T half = angle / T(2);
    const Eigen::Quaternion<T> q(std::cos(half), std::sin(half) * axis->x(), std::sin(half) * axis->y(),
                                 std::sin(half) * axis->z());
    positions[third] = positions[origin] + q * Vector<T>(positions[third] - positions[origin]);
}

// The ranges between the frames whose roll is held, sharing their end frames.
std::vector<std::pair<int, int>> ranges(const std::vector<bool>& movable) {
    const int n = static_cast<int>(movable.size());
    std::vector<std::pair<int, int>> result;
    int first = 0;
    for (int i = 1; i + 1 < n; ++i) {
        if (!movable[static_cast<std::size_t>(i)]) {
            result.emplace_back(first, i);
            first = i;
        }
    }
    result.emplace_back(first, std::max(n - 1, first));
    return result;
}

}  // namespace

template <class T>
std::optional<T> get_twist(const Vector<T>& axis0, const Vector<T>& axis1, const Vector<T>& offset0,
                           const Vector<T>& offset1) {
    const auto a0 = normalised<T>(axis0);
    const auto a1 = normalised<T>(axis1);
    const auto r0 = normalised<T>(offset0);
    const auto r1 = normalised<T>(offset1);
    if (!a0 || !a1 || !r0 || !r1) return std::nullopt;
    const auto p0 = normalised<T>(*r0 - *a0 * r0->dot(*a0));
    const auto p1 = normalised<T>(*r1 - *a1 * r1->dot(*a1));
    if (!p0 || !p1) return std::nullopt;
    Vector<T> carried;
    if (a0->dot(*a1) > T(-0.9999)) {
        carried = Eigen::Quaternion<T>::FromTwoVectors(*a0, *a1) * *p0;
    } else {
        // Nearly opposite axes: the shortest arc is undefined, so the reference direction is
        // only made perpendicular to the new axis.
        const auto flat = normalised<T>(*p0 - *a1 * p0->dot(*a1));
        if (!flat) return std::nullopt;
        carried = *flat;
    }
    return std::atan2(a1->dot(carried.cross(*p1)), std::clamp(carried.dot(*p1), T(-1), T(1)));
}

void append_twist_step(std::vector<Twist_step>& steps, int source, const std::vector<int>& list,
                       const std::vector<Twist_distribution_frame>& frames) {
    if (list.empty()) return;
    double total = 0.0;
    for (int frame : list) total += frames[static_cast<std::size_t>(frame)].length;
    if (total <= 0.0) return;
    Twist_step step{source, {}};
    step.followers.reserve(list.size());
    double before = 0.0;
    for (int frame : list) {
        step.followers.emplace_back(frame, step.followers.empty() ? 1.0 : (total - before) / total);
        before += frames[static_cast<std::size_t>(frame)].length;
    }
    steps.push_back(std::move(step));
}

void append_twist_range(std::vector<Twist_step>& steps, int first, int end,
                        const std::vector<Twist_distribution_frame>& frames) {
    if (end - first < 2) return;
    const int last = end - 1;
    std::vector<int> inner;
    for (int i = last - 1; i > first; --i) inner.push_back(i);
    append_twist_step(steps, last, inner, frames);
    std::reverse(inner.begin(), inner.end());
    append_twist_step(steps, first, inner, frames);
}

template <class T>
void spread_twist(std::span<Vector<T>> positions, std::span<const Eigen::Vector3d> cached,
                  const std::vector<Twist_distribution_frame>& frames, const std::vector<bool>& movable) {
    std::vector<Twist_step> steps;
    for (const auto& [first, last] : ranges(movable)) append_twist_range(steps, first, last + 1, frames);
    const std::span<const Vector<T>> current(positions.data(), positions.size());
    const auto cachedDifference = [&](int to, int from) {
        return Vector<T>((cached[static_cast<std::size_t>(to)] - cached[static_cast<std::size_t>(from)]).cast<T>());
    };
    std::vector<T> twists;
    twists.reserve(steps.size());
    for (const auto& step : steps) {
        const auto& frame = frames[static_cast<std::size_t>(step.source)];
        const auto twist = get_twist<T>(cachedDifference(frame.axis_point, frame.origin), axisOf<T>(current, frame),
                                        cachedDifference(frame.third_point, frame.origin), offsetOf<T>(current, frame));
        // One unmeasurable source leaves the whole chain as it is.
        if (!twist) return;
        twists.push_back(*twist);
    }
    // The two steps of a range turn the same frames about the same axes, so their turns add.
    for (std::size_t s = 0; s < steps.size(); ++s) {
        for (const auto& [frame, weight] : steps[s].followers) {
            rotate<T>(positions, frames[static_cast<std::size_t>(frame)], static_cast<T>(weight * twists[s]));
        }
    }
}

template <class T>
void preserve_twist_interpolation_range(std::span<Vector<T>> positions,
                                        const std::vector<Twist_distribution_frame>& frames,
                                        const std::vector<bool>& movable, int first, int end) {
    if (end - first < 2) return;
    const std::span<const Vector<T>> current(positions.data(), positions.size());
    const auto frameAt = [&](int i) -> const Twist_distribution_frame& { return frames[static_cast<std::size_t>(i)]; };
    const auto twistBetween = [&](int a, int b) {
        return get_twist<T>(axisOf<T>(current, frameAt(a)), axisOf<T>(current, frameAt(b)),
                            offsetOf<T>(current, frameAt(a)), offsetOf<T>(current, frameAt(b)));
    };
    T total = 0;
    for (int k = first; k + 1 < end; ++k) {
        const auto twist = twistBetween(k, k + 1);
        if (!twist) return;
        total += *twist;
    }
    const auto lengthOf = [&](int i) { return std::max(static_cast<T>(frameAt(i).length), T(0)); };
    T totalLength = 0;
    for (int k = first; k + 1 < end; ++k) totalLength += lengthOf(k);
    int anchor = first;
    T anchorFraction = 0;
    T walked = 0;
    for (int i = first + 1; i + 1 < end; ++i) {
        walked += lengthOf(i - 1);
        if (!movable[static_cast<std::size_t>(i)]) continue;
        const auto twist = twistBetween(anchor, i);
        if (!twist || !hasAxis<T>(current, frameAt(i))) continue;
        const T fraction =
            totalLength > T(0) ? walked / totalLength : static_cast<T>(i - first) / static_cast<T>(end - first - 1);
        // The target twist relative to the anchor minus the current one, at most half a turn
        // either way.
        rotate<T>(positions, frameAt(i), std::remainder(total * (fraction - anchorFraction) - *twist, kTurn<T>));
        anchor = i;
        anchorFraction = fraction;
    }
}

template std::optional<float> get_twist<float>(const Vector<float>&, const Vector<float>&, const Vector<float>&,
                                               const Vector<float>&);
template std::optional<double> get_twist<double>(const Vector<double>&, const Vector<double>&, const Vector<double>&,
                                                 const Vector<double>&);
template void spread_twist<float>(std::span<Vector<float>>, std::span<const Eigen::Vector3d>,
                                  const std::vector<Twist_distribution_frame>&, const std::vector<bool>&);
template void spread_twist<double>(std::span<Vector<double>>, std::span<const Eigen::Vector3d>,
                                   const std::vector<Twist_distribution_frame>&, const std::vector<bool>&);
template void preserve_twist_interpolation_range<float>(std::span<Vector<float>>,
                                                        const std::vector<Twist_distribution_frame>&,
                                                        const std::vector<bool>&, int, int);
template void preserve_twist_interpolation_range<double>(std::span<Vector<double>>,
                                                         const std::vector<Twist_distribution_frame>&,
                                                         const std::vector<bool>&, int, int);

}  // namespace twist_distribution_detail

template <class T>
void solve_twist_distribution(std::span<Eigen::Matrix<T, 3, 1>> positions, std::span<const Eigen::Vector3d> cached,
                              const std::vector<Twist_distribution_frame>& frames, const std::vector<bool>& movable,
                              bool smoothInner) {
    if (frames.empty() || movable.size() != frames.size()) return;
    if (!smoothInner) {
        twist_distribution_detail::spread_twist<T>(positions, cached, frames, movable);
        return;
    }
    for (const auto& [first, last] : twist_distribution_detail::ranges(movable)) {
        twist_distribution_detail::preserve_twist_interpolation_range<T>(positions, frames, movable, first, last + 1);
    }
}

template void solve_twist_distribution<float>(std::span<Eigen::Vector3f>, std::span<const Eigen::Vector3d>,
                                              const std::vector<Twist_distribution_frame>&, const std::vector<bool>&,
                                              bool);
template void solve_twist_distribution<double>(std::span<Eigen::Vector3d>, std::span<const Eigen::Vector3d>,
                                               const std::vector<Twist_distribution_frame>&, const std::vector<bool>&,
                                               bool);

}  // namespace rig_engine::common
