#include <cmath>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/constraint/chain_plane.h"
#include "rig_engine/equilibrate/constraint/kind_support.h"

namespace rig_engine::articulated_skeleton::system_types {

using namespace kind_support;

namespace {

const Chain& chain_of(const Constraint_system& system, int chain) {
    return system.chains[static_cast<std::size_t>(chain)];
}

// The frame's third point may be placed: not a chain end and movable in this pass.
bool placeable(const System& system, const Chain& chain, int f) {
    const Frame& F = frame(system.constraints, f);
    return F.third_point != chain.start_point && F.third_point != chain.end_point &&
           !frame_binding(system.bindings, f).third_points.empty();
}

}  // namespace

std::optional<int> Orthogonal_additional_constraint::find_chain_index(const Constraint_system& system,
                                                                      Index<Orthogonal_additional_constraint> index) {
    return get(system, index).chain;
}

Orthogonal_additional_constraint::Binding Orthogonal_additional_constraint::make_binding(
    const Constraint_system&, const Orthogonal_additional_constraint&, const Movable&) {
    return {};
}

std::optional<Eigen::Vector3d> Orthogonal_additional_constraint::target_position(
    const System& system, const Orthogonal_additional_constraint& constraint, std::size_t i, const Eigen::Vector3d& n) {
    // The angle list comes from the behaviour unchecked against the chain: a frame without an
    // angle has no target.
    if (i >= constraint.angles.size()) return std::nullopt;
    const Chain& chain = chain_of(system.constraints, constraint.chain);
    const Frame& F = frame(system.constraints, chain.frames[i]);
    const Eigen::Vector3d& o = point(system, F.origin);
    Eigen::Vector3d Z = point(system, F.axis_point) - o;
    if (!Z.allFinite() || Z.squaredNorm() < 1e-12) return std::nullopt;
    Z /= Z.norm();
    Eigen::Vector3d f = n - Z * n.dot(Z);
    if (f.squaredNorm() < 1e-12) return std::nullopt;
    f /= f.norm();
    const double theta = constraint.angles[i];
    const Eigen::Vector3d g =
        f * std::cos(theta) + Z.cross(f) * std::sin(theta) + Z * Z.dot(f) * (1.0 - std::cos(theta));
    const Eigen::Vector3d b = point(system, F.third_point) - o;
    const double a = b.dot(Z);
    const double r = (b - Z * a).norm();
    return Eigen::Vector3d(o + Z * a + g * r);
}

void Orthogonal_additional_constraint::solve_linearized(System& system,
                                                        const Orthogonal_additional_constraint& constraint,
                                                        const Binding&, const Equilibrate_settings&) {
    const Chain& chain = chain_of(system.constraints, constraint.chain);
    const auto normal = chain_plane_normal(system, chain, constraint.direction);
    if (!normal) return;
    for (std::size_t i = 0; i < chain.frames.size(); ++i) {
        if (!placeable(system, chain, chain.frames[i])) continue;
        const auto target = target_position(system, constraint, i, *normal);
        if (!target) continue;
        const auto third = static_cast<std::size_t>(frame(system.constraints, chain.frames[i]).third_point);
        system.points[third] = *target;
        system.cached_points[third] = *target;
    }
}

Error Orthogonal_additional_constraint::evaluate_error(const System& system,
                                                       const Orthogonal_additional_constraint& constraint,
                                                       const Binding&, Error_evaluation_mode mode) {
    const Chain& chain = chain_of(system.constraints, constraint.chain);
    const auto normal = chain_plane_normal(system, chain, constraint.direction);
    if (!normal) return {0.0, 0.0};
    double error = 0.0;
    for (std::size_t i = 0; i < chain.frames.size(); ++i) {
        if (mode != Error_evaluation_mode::all && !placeable(system, chain, chain.frames[i])) continue;
        const auto target = target_position(system, constraint, i, *normal);
        if (!target) continue;
        const Eigen::Vector3d& third = point(system, frame(system.constraints, chain.frames[i]).third_point);
        const double e = third.allFinite() ? (*target - third).norm() : kInfinity;
        error = std::max(error, safe(e));
    }
    return {error, 0.0};
}

}  // namespace rig_engine::articulated_skeleton::system_types
