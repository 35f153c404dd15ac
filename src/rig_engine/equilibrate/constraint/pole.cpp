#include <algorithm>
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

}  // namespace

std::optional<Eigen::Vector3d> chain_plane_normal(const System& system, const Chain& chain,
                                                  const Eigen::Vector3d& direction) {
    if (chain.frames.empty()) return std::nullopt;
    const Eigen::Vector3d& start = point(system, frame(system.constraints, chain.frames.front()).origin);
    const Eigen::Vector3d axis = point(system, frame(system.constraints, chain.frames.back()).axis_point) - start;
    if (!direction.allFinite() || !axis.allFinite() || direction.squaredNorm() < 1e-12 || axis.squaredNorm() < 1e-12) {
        return std::nullopt;
    }
    const Eigen::Vector3d n = axis.normalized().cross(direction.normalized());
    if (n.squaredNorm() < 1e-12) return std::nullopt;
    return Eigen::Vector3d(n.normalized());
}

std::optional<int> Pole_constraint::find_chain_index(const Constraint_system& system, Index<Pole_constraint> index) {
    return get(system, index).chain;
}

Pole_constraint::Binding Pole_constraint::make_binding(const Constraint_system&, const Pole_constraint&,
                                                       const Movable&) {
    return {};
}

void Pole_constraint::solve_linearized(System& system, const Pole_constraint& constraint, const Binding&,
                                       const Equilibrate_settings&) {
    const Chain& chain = chain_of(system.constraints, constraint.chain);
    const auto normal = chain_plane_normal(system, chain, constraint.direction);
    if (!normal) return;
    const Eigen::Vector3d& n = *normal;
    for (int f : chain.frames) {
        const Frame& F = frame(system.constraints, f);
        const Eigen::Vector3d o = point(system, F.origin);
        const Eigen::Vector3d w = point(system, F.axis_point) - o;
        const Eigen::Vector3d c = w - n * w.dot(n);
        Frame_transform delta;
        if (c.squaredNorm() > 1e-12) {
            const Eigen::Vector3d from = w.normalized();
            const Eigen::Vector3d to = c.normalized();
            const double t = std::sqrt(2.0 * (1.0 + from.dot(to)));
            const Eigen::Vector3d axis = from.cross(to) / t;
            delta.rotation = Eigen::Quaterniond(t / 2.0, axis.x(), axis.y(), axis.z());
        }
        const Eigen::Vector3d& s = point(system, frame(system.constraints, chain.frames.front()).origin);
        delta.translation = -n * (o - s).dot(n);
        // The chain's ends stay where they are.
        Point_list<3> points;
        for (int p : frame_binding(system.bindings, f).frame_points) {
            if (p != chain.start_point && p != chain.end_point) points.push_back(p);
        }
        apply_transform_to_frame(system, F, delta, as_span(points));
    }
}

Error Pole_constraint::evaluate_error(const System& system, const Pole_constraint& constraint, const Binding&,
                                      Error_evaluation_mode mode) {
    const Chain& chain = chain_of(system.constraints, constraint.chain);
    if (mode == Error_evaluation_mode::movable && std::none_of(chain.frames.begin(), chain.frames.end(), [&](int f) {
            return !frame_binding(system.bindings, f).length_points.empty();
        })) {
        return {0.0, 0.0};
    }
    const auto normal = chain_plane_normal(system, chain, constraint.direction);
    if (!normal) return {0.0, 0.0};
    const Eigen::Vector3d& s = point(system, frame(system.constraints, chain.frames.front()).origin);
    double error = 0.0;
    for (int f : chain.frames) {
        const Frame& F = frame(system.constraints, f);
        const Eigen::Vector3d& o = point(system, F.origin);
        const Eigen::Vector3d& a = point(system, F.axis_point);
        if (!o.allFinite() || !a.allFinite()) return {kInfinity, 0.0};
        error = std::max({error, std::abs((o - s).dot(*normal)), std::abs((a - o).dot(*normal))});
    }
    return {safe(error), 0.0};
}

}  // namespace rig_engine::articulated_skeleton::system_types
