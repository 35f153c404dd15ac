#include <cmath>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/constraint/kind_support.h"

namespace rig_engine::articulated_skeleton::system_types {

using namespace kind_support;

namespace {

// q expressed in world coordinates from the coordinates of space: normalised(s·q·s⁻¹).
Eigen::Quaterniond to_world(const Frame_transform& space, const Eigen::Quaterniond& q) {
    return normalised(space.rotation * q * inverse(space.rotation));
}

// The rotation by half the angle of E about its axis (the shorter way).
Eigen::Quaterniond half_rotation(const Eigen::Quaterniond& E) {
    const double n = E.vec().norm();
    if (n == 0.0) return Eigen::Quaterniond::Identity();
    const double theta = 2.0 * std::atan2(n, std::abs(E.w()));
    Eigen::Vector3d axis = E.vec() / n;
    if (E.w() < 0.0) axis = -axis;
    const double s = std::sin(theta / 4.0);
    return Eigen::Quaterniond(std::cos(theta / 4.0), axis.x() * s, axis.y() * s, axis.z() * s);
}

Frame_transform pure_rotation(const Eigen::Quaterniond& q) {
    Frame_transform delta;
    delta.rotation = q;
    return delta;
}

Frame_transform pure_translation(const Eigen::Vector3d& t) {
    Frame_transform delta;
    delta.translation = t;
    return delta;
}

}  // namespace

std::optional<int> Rotation_constraint::find_chain_index(const Constraint_system& system,
                                                         Index<Rotation_constraint> index) {
    return frame_pair_chain_index(system, get(system, index));
}

Rotation_constraint::Binding Rotation_constraint::make_binding(const Constraint_system& system,
                                                               const Rotation_constraint& constraint,
                                                               const Movable& movable) {
    return frame_pair_binding(system, constraint, movable);
}

void Rotation_constraint::solve_linearized(System& system, const Rotation_constraint& constraint,
                                           const Binding& binding, const Equilibrate_settings&) {
    const Frame_transform P = frame_or_world_to_transform(system, constraint.parent_frame);
    const Frame_transform C = frame_to_transform(frame(system.constraints, constraint.child_frame), system);
    const Frame_transform Sp = get_coord_system(system, constraint.parent_space_frame);
    const Frame_transform Sc = get_coord_system(system, constraint.child_space_frame);
    const Eigen::Quaterniond a = world_rotation_to_space(P.rotation, Sp);
    const Eigen::Quaterniond b = world_rotation_to_space(C.rotation, Sc);
    const Eigen::Quaterniond o = normalised(constraint.rotation_offset);
    // Applied on the left of a (of b), each makes the constraint hold for the other side as it is.
    const Eigen::Quaterniond Ep = normalised(b * inverse(o) * inverse(a));
    const Eigen::Quaterniond Ec = normalised((a * o) * inverse(b));
    const bool parentMoves = !binding.parent_points.empty();
    const bool childMoves = !binding.child_points.empty();
    if (parentMoves && childMoves) {
        apply_transform_to_frame(system, frame(system.constraints, constraint.parent_frame),
                                 pure_rotation(to_world(Sp, half_rotation(Ep))), as_span(binding.parent_points));
        apply_transform_to_frame(system, frame(system.constraints, constraint.child_frame),
                                 pure_rotation(to_world(Sc, half_rotation(Ec))), as_span(binding.child_points));
    } else if (parentMoves) {
        apply_transform_to_frame(system, frame(system.constraints, constraint.parent_frame),
                                 pure_rotation(to_world(Sp, Ep)), as_span(binding.parent_points));
    } else if (childMoves) {
        apply_transform_to_frame(system, frame(system.constraints, constraint.child_frame),
                                 pure_rotation(to_world(Sc, Ec)), as_span(binding.child_points));
    }
}

Error Rotation_constraint::evaluate_error(const System& system, const Rotation_constraint& constraint,
                                          const Binding& binding, Error_evaluation_mode mode) {
    if (mode != Error_evaluation_mode::all && binding.parent_points.empty() && binding.child_points.empty()) {
        return {0.0, 0.0};
    }
    const auto pair = error_frame_pair(system, constraint.parent_frame, constraint.child_frame,
                                       constraint.parent_space_frame, constraint.child_space_frame);
    if (!pair) return {0.0, kInfinity};
    const Eigen::Quaterniond a = world_rotation_to_space(pair->parent.rotation, pair->parent_space);
    const Eigen::Quaterniond b = world_rotation_to_space(pair->child.rotation, pair->child_space);
    return {0.0, safe(rotation_error(a * constraint.rotation_offset, b))};
}

std::optional<int> Translation_constraint::find_chain_index(const Constraint_system& system,
                                                            Index<Translation_constraint> index) {
    return frame_pair_chain_index(system, get(system, index));
}

Translation_constraint::Binding Translation_constraint::make_binding(const Constraint_system& system,
                                                                     const Translation_constraint& constraint,
                                                                     const Movable& movable) {
    return frame_pair_binding(system, constraint, movable);
}

namespace {

// The parent's origin in parent space plus the offset, minus the child's origin in child space.
Eigen::Vector3d translation_residual(const Translation_constraint& constraint, const Frame_transform& P,
                                     const Frame_transform& C, const Frame_transform& Sp, const Frame_transform& Sc) {
    const Eigen::Vector3d p = rotate(inverse(Sp.rotation), P.translation - Sp.translation);
    const Eigen::Vector3d c = rotate(inverse(Sc.rotation), C.translation - Sc.translation);
    return p + constraint.translation_offset - c;
}

}  // namespace

void Translation_constraint::solve_linearized(System& system, const Translation_constraint& constraint,
                                              const Binding& binding, const Equilibrate_settings&) {
    const Frame_transform P = frame_or_world_to_transform(system, constraint.parent_frame);
    const Frame& childFrame = frame(system.constraints, constraint.child_frame);
    const Frame_transform C = frame_to_transform(childFrame, system);
    const Frame_transform Sp = get_coord_system(system, constraint.parent_space_frame);
    const Frame_transform Sc = get_coord_system(system, constraint.child_space_frame);
    const Eigen::Vector3d e = translation_residual(constraint, P, C, Sp, Sc);
    const bool childMoves = !binding.child_points.empty();
    double childShare = childMoves ? 1.0 : 0.0;
    if (!binding.parent_points.empty()) {
        const double parentShare = childMoves ? 0.5 : 1.0;
        apply_transform_to_frame(system, frame(system.constraints, constraint.parent_frame),
                                 pure_translation(-parentShare * rotate(Sp.rotation, e)),
                                 as_span(binding.parent_points));
        childShare = childMoves ? 0.5 : 0.0;
    }
    // Always made: a child without listed points still has its cached points refreshed.
    apply_transform_to_frame(system, childFrame, pure_translation(childShare * rotate(Sc.rotation, e)),
                             as_span(binding.child_points));
}

Error Translation_constraint::evaluate_error(const System& system, const Translation_constraint& constraint,
                                             const Binding& binding, Error_evaluation_mode mode) {
    if (mode != Error_evaluation_mode::all && binding.parent_points.empty() && binding.child_points.empty()) {
        return {0.0, 0.0};
    }
    const auto pair = error_frame_pair(system, constraint.parent_frame, constraint.child_frame,
                                       constraint.parent_space_frame, constraint.child_space_frame);
    if (!pair) return {kInfinity, 0.0};
    return {
        safe(translation_residual(constraint, pair->parent, pair->child, pair->parent_space, pair->child_space).norm()),
        0.0};
}

}  // namespace rig_engine::articulated_skeleton::system_types
