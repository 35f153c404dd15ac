#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/constraint/kind_support.h"
#include "rig_engine/equilibrate/linearized_relaxation.h"

namespace rig_engine::articulated_skeleton::system_types {

using namespace kind_support;

std::optional<int> Point_on_frame::find_chain_index(const Constraint_system& system, Index<Point_on_frame> index) {
    const Point_on_frame& constraint = get(system, index);
    Constraint_dependencies dependencies;
    dependencies.append(kind_support::frame(system, constraint.frame));
    dependencies.append(Index<Point_index_tag>{constraint.point});
    return system_types::find_chain_index(system, dependencies);
}

Point_on_frame::Binding Point_on_frame::make_binding(const Constraint_system& system, const Point_on_frame& constraint,
                                                     const Movable& movable) {
    const Frame& f = kind_support::frame(system, constraint.frame);
    Binding binding;
    for (int p : {f.origin, f.axis_point, f.third_point, constraint.point}) {
        if (movable[static_cast<std::size_t>(p)] &&
            std::find(binding.points.begin(), binding.points.end(), p) == binding.points.end()) {
            binding.points.push_back(p);
        }
    }
    return binding;
}

void Point_on_frame::solve_linearized(System& system, const Point_on_frame& constraint, const Binding& binding,
                                      const Equilibrate_settings& settings) {
    const Frame& f = kind_support::frame(system.constraints, constraint.frame);
    const Frame_transform T = frame_to_transform(f, system);
    const Eigen::Vector3d e =
        T.translation + T.rotation * constraint.local - kind_support::point(system, constraint.point);
    if (e.norm() <= settings.local_translation_error) return;
    auto J = frame_point_jacobian<4>(system, f, constraint.local, as_span(binding.points));
    // The point's own derivative; adds to the frame's when the point is also one of its points.
    if (const int k = find_point_index(as_span(binding.points), constraint.point); k >= 0) {
        J[static_cast<std::size_t>(k)] -= Eigen::Matrix3d::Identity();
    }
    solve_linearized_relaxed<3, 4>(system, as_span(binding.points), e, J, settings.compliance, kInfinity);
}

Error Point_on_frame::evaluate_error(const System& system, const Point_on_frame& constraint, const Binding& binding,
                                     Error_evaluation_mode mode) {
    if (mode != Error_evaluation_mode::all && binding.points.empty()) return {0.0, 0.0};
    const auto T = frame_transform(system, kind_support::frame(system.constraints, constraint.frame));
    if (!T) return {kInfinity, 0.0};
    return {
        distance_error(
            (T->translation + T->rotation * constraint.local - kind_support::point(system, constraint.point)).norm()),
        0.0};
}

}  // namespace rig_engine::articulated_skeleton::system_types
