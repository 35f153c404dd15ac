#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/constraint/kind_support.h"
#include "rig_engine/equilibrate/linearized_relaxation.h"

namespace rig_engine::articulated_skeleton::system_types {

using namespace kind_support;

namespace {

const Point_on_frame& side(const Constraint_system& system, Index<Point_on_frame> index) {
    return Point_on_frame::get(system, index);
}

}  // namespace

std::optional<int> Connection::find_chain_index(const Constraint_system& system, Index<Connection> index) {
    const Connection& constraint = get(system, index);
    Constraint_dependencies dependencies;
    dependencies.append(frame(system, side(system, constraint.first).frame));
    dependencies.append(frame(system, side(system, constraint.second).frame));
    return system_types::find_chain_index(system, dependencies);
}

Connection::Binding Connection::make_binding(const Constraint_system& system, const Connection& constraint,
                                             const Movable& movable) {
    Binding binding;
    binding.move_first = constraint.move_first;
    binding.move_second = constraint.move_second;
    if (constraint.move_first) {
        binding.first_points = movable_frame_points(frame(system, side(system, constraint.first).frame), movable);
    }
    if (constraint.move_second) {
        binding.second_points = movable_frame_points(frame(system, side(system, constraint.second).frame), movable);
    }
    return binding;
}

void Connection::solve_linearized(System& system, const Connection& constraint, const Binding& binding,
                                  const Equilibrate_settings& settings) {
    if (binding.first_points.empty() && binding.second_points.empty()) return;
    const double tolerance = settings.local_translation_error;
    const Point_on_frame& P = side(system.constraints, constraint.first);
    const Point_on_frame& Q = side(system.constraints, constraint.second);
    const Frame& framePrimary = frame(system.constraints, P.frame);
    const Frame& frameSecondary = frame(system.constraints, Q.frame);
    const Eigen::Vector3d wP = frame_to_transform(framePrimary, system).apply(P.local);
    const Eigen::Vector3d wQ = frame_to_transform(frameSecondary, system).apply(Q.local);
    if ((wQ - wP).norm() < tolerance) return;
    const bool both = !binding.first_points.empty() && !binding.second_points.empty();
    const Eigen::Vector3d middle = (wP + wQ) / 2.0;
    // Both targets are fixed before either side moves.
    const Eigen::Vector3d targetP = both ? middle : wQ;
    const Eigen::Vector3d targetQ = both ? middle : wP;
    const auto moveSide = [&](const Frame& f, const Eigen::Vector3d& local, const Point_list<3>& points,
                              const Eigen::Vector3d& target) {
        if (points.empty()) return;
        const Eigen::Vector3d e = frame_to_transform(f, system).apply(local) - target;
        if (!(e.norm() > tolerance)) return;
        const auto J = frame_point_jacobian<3>(system, f, local, as_span(points));
        solve_linearized_relaxed<3, 3>(system, as_span(points), e, J, settings.compliance,
                                       settings.max_linearized_constraint_correction);
    };
    moveSide(framePrimary, P.local, binding.first_points, targetP);
    moveSide(frameSecondary, Q.local, binding.second_points, targetQ);
}

Error Connection::evaluate_error(const System& system, const Connection& constraint, const Binding& binding,
                                 Error_evaluation_mode mode) {
    if (mode != Error_evaluation_mode::all && binding.first_points.empty() && binding.second_points.empty()) {
        return {0.0, 0.0};
    }
    const Point_on_frame& P = side(system.constraints, constraint.first);
    const Point_on_frame& Q = side(system.constraints, constraint.second);
    const auto TP = frame_transform(system, frame(system.constraints, P.frame));
    const auto TQ = frame_transform(system, frame(system.constraints, Q.frame));
    if (!TP || !TQ) return {kInfinity, 0.0};
    return {distance_error((TQ->apply(Q.local) - TP->apply(P.local)).norm()), 0.0};
}

}  // namespace rig_engine::articulated_skeleton::system_types
