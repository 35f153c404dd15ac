#pragma once

#include <cmath>
#include <limits>
#include <span>

#include <Eigen/Core>

#include "rig_engine/articulated_skeleton/system_geometry.h"
#include "rig_engine/articulated_skeleton/system_types.h"

// Small helpers the constraint kinds share.
namespace rig_engine::articulated_skeleton::system_types::kind_support {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

inline Eigen::Vector3d& point(System& system, int index) {
    return system.points[static_cast<std::size_t>(index)];
}
inline const Eigen::Vector3d& point(const System& system, int index) {
    return system.points[static_cast<std::size_t>(index)];
}

inline const Frame& frame(const Constraint_system& constraints, Index<Frame> index) {
    return constraints.frames[static_cast<std::size_t>(index.value)];
}
inline const Frame& frame(const Constraint_system& constraints, int index) {
    return constraints.frames[static_cast<std::size_t>(index)];
}

inline const Frame::Binding& frame_binding(const Constraint_bindings& bindings, int index) {
    return bindings.frames[static_cast<std::size_t>(index)];
}

// A non-negative finite value passes; anything else is +infinity.
inline double safe(double value) {
    return value >= 0.0 && value < kInfinity ? value : kInfinity;
}

// The finite non-negative distance, +infinity when not finite, 0 when negative.
inline double distance_error(double value) {
    if (!std::isfinite(value)) return kInfinity;
    return value < 0.0 ? 0.0 : value;
}

// One step of a scalar constraint C over the listed points; gradient(point) gives ∂C/∂point.
// Moves the points and refreshes their cached positions.
template <class Gradient>
void scalar_step(System& system, std::span<const int> points, double value, double compliance, Gradient&& gradient) {
    double denominator = std::max(compliance, 0.0) + 1e-12;
    for (int p : points) denominator += gradient(p).squaredNorm();
    const double lambda = std::abs(denominator) > std::numeric_limits<double>::min() ? -value / denominator : 0.0;
    for (int p : points) {
        point(system, p) += gradient(p) * lambda;
        system.cached_points[static_cast<std::size_t>(p)] = point(system, p);
    }
}

// The frame-pair dependencies: the points of the parent, child, parent space and child space
// frames, each frame when named.
template <class K>
std::optional<int> frame_pair_chain_index(const Constraint_system& system, const K& constraint) {
    Constraint_dependencies dependencies;
    for (Index<Frame> f : {constraint.parent_frame, constraint.child_frame, constraint.parent_space_frame,
                           constraint.child_space_frame}) {
        if (f.value >= 0) dependencies.append(frame(system, f));
    }
    return find_chain_index(system, dependencies);
}

// The frame-pair binding: switches (parent false for a world parent), each side's movable points.
template <class K>
Frame_pair_binding frame_pair_binding(const Constraint_system& system, const K& constraint, const Movable& movable) {
    Frame_pair_binding binding;
    binding.affects_parent = constraint.affects_parent && constraint.parent_frame.value >= 0;
    binding.affects_child = constraint.affects_child;
    if (binding.affects_parent)
        binding.parent_points = movable_frame_points(frame(system, constraint.parent_frame), movable);
    if (binding.affects_child)
        binding.child_points = movable_frame_points(frame(system, constraint.child_frame), movable);
    return binding;
}

// R(q)·v with q taken as unit: v + 2w(u × v) + 2u × (u × v).
inline Eigen::Vector3d rotate(const Eigen::Quaterniond& q, const Eigen::Vector3d& v) {
    const Eigen::Vector3d u = q.vec();
    const Eigen::Vector3d uv = u.cross(v);
    return v + 2.0 * q.w() * uv + 2.0 * u.cross(uv);
}

// Conjugate over the squared norm; zero for a zero quaternion.
inline Eigen::Quaterniond inverse(const Eigen::Quaterniond& q) {
    const double n = q.squaredNorm();
    if (!(n > 0.0)) return Eigen::Quaterniond(0, 0, 0, 0);
    return Eigen::Quaterniond(q.w() / n, -q.x() / n, -q.y() / n, -q.z() / n);
}

// Divided by the norm only when the squared norm is positive.
inline Eigen::Quaterniond normalised(const Eigen::Quaterniond& q) {
    const double n = q.squaredNorm();
    if (!(n > 0.0)) return q;
    Eigen::Quaterniond r = q;
    r.coeffs() /= std::sqrt(n);
    return r;
}

}  // namespace rig_engine::articulated_skeleton::system_types::kind_support
