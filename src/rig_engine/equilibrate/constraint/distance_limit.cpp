#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/constraint/kind_support.h"

namespace rig_engine::articulated_skeleton::system_types {

using namespace kind_support;

std::optional<int> Distance_limit_constraint::find_chain_index(const Constraint_system&,
                                                               Index<Distance_limit_constraint>) {
    return std::nullopt;
}

Distance_limit_constraint::Binding Distance_limit_constraint::make_binding(const Constraint_system&,
                                                                           const Distance_limit_constraint& constraint,
                                                                           const Movable& movable) {
    Binding binding;
    binding.move_first_point = constraint.move_first_point;
    binding.move_second_point = constraint.move_second_point;
    binding.first_movable = constraint.move_first_point && movable[static_cast<std::size_t>(constraint.first_point)];
    binding.second_movable = constraint.move_second_point && movable[static_cast<std::size_t>(constraint.second_point)];
    return binding;
}

void Distance_limit_constraint::solve_linearized(System& system, const Distance_limit_constraint& constraint,
                                                 const Binding& binding, const Equilibrate_settings& settings) {
    const Eigen::Vector3d d = point(system, constraint.second_point) - point(system, constraint.first_point);
    const double e = d.norm();
    const double lo = constraint.min_distance;
    const double hi = constraint.max_distance;
    if (lo <= e && e <= hi) return;
    if (e < 1e-6 || (!binding.first_movable && !binding.second_movable)) return;
    const double target = e > hi ? hi : lo;
    const double w1 = binding.first_movable ? 1.0 : 0.0;
    const double w2 = binding.second_movable ? 1.0 : 0.0;
    const double lambda = -(e - target) / (w1 + w2 + std::max(settings.compliance, 0.0));
    const Eigen::Vector3d direction = d / e;
    // Only the positions move: the cached pose stays as it was.
    point(system, constraint.first_point) -= direction * (w1 * lambda);
    point(system, constraint.second_point) += direction * (w2 * lambda);
}

Error Distance_limit_constraint::evaluate_error(const System& system, const Distance_limit_constraint& constraint,
                                                const Binding& binding, Error_evaluation_mode mode) {
    if (mode != Error_evaluation_mode::all && !binding.first_movable && !binding.second_movable) return {0.0, 0.0};
    const double e = (point(system, constraint.second_point) - point(system, constraint.first_point)).norm();
    if (!std::isfinite(e)) return {kInfinity, 0.0};
    const double error = std::max(
        {static_cast<double>(constraint.min_distance) - e, e - static_cast<double>(constraint.max_distance), 0.0});
    return {std::isfinite(error) ? error : kInfinity, 0.0};
}

}  // namespace rig_engine::articulated_skeleton::system_types
