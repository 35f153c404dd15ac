#include <algorithm>
#include <cmath>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/constraint/kind_support.h"

namespace rig_engine::articulated_skeleton::system_types {

using namespace kind_support;

namespace {

using Type = Transformation_constraint::Type;
using Axis_lists = std::array<std::vector<int>, 3>;

// Half-angle logarithm: axis times half the rotation angle.
Eigen::Vector3d log_half(const Eigen::Quaterniond& q) {
    const Eigen::Quaterniond r = normalised(q);
    const double alpha = std::acos(std::clamp(r.w(), -1.0, 1.0));
    const double s = std::sin(alpha);
    if (s < 1e-8) return Eigen::Vector3d::Zero();
    return r.vec() * (alpha / s);
}

Eigen::Quaterniond exp_half(const Eigen::Vector3d& d) {
    const double n = d.norm();
    if (n < 1e-8) return Eigen::Quaterniond::Identity();
    const Eigen::Vector3d v = d * (std::sin(n) / n);
    return Eigen::Quaterniond(std::cos(n), v.x(), v.y(), v.z());
}

Eigen::Vector3d value_in_space(Type type, const Frame_transform& space, const Eigen::Vector3d& position,
                               const Eigen::Quaterniond& rotation) {
    if (type == Type::position) return rotate(inverse(space.rotation), position - space.translation);
    return log_half(inverse(space.rotation) * rotation);
}

struct Mapping {
    const Eigen::Vector3d& source_min;
    const Eigen::Vector3d& source_max;
    const Eigen::Vector3d& target_min;
    const Eigen::Vector3d& target_max;
    const Eigen::Vector3d& translation_offset;
    const Eigen::Quaterniond& rotation_offset;
    bool extrapolate;
    const Axis_lists& lists;
};

// Maps the source side onto the target side (target moved by weight w toward the mapped value).
void inner_transform(Type source_type, Type target_type, const Frame_transform& S, const Frame_transform& source,
                     const Frame_transform& T, Frame_transform& target, const Mapping& m, double w) {
    const Eigen::Vector3d v = value_in_space(source_type, S, source.translation, source.rotation);
    Eigen::Vector3d u = Eigen::Vector3d::Zero();
    if (std::any_of(m.lists.begin(), m.lists.end(), [](const auto& list) { return list.empty(); })) {
        if (target_type == Type::position) {
            u = rotate(inverse(m.rotation_offset),
                       rotate(inverse(T.rotation), target.translation - T.translation) - m.translation_offset);
        } else {
            u = log_half(inverse(T.rotation) * target.rotation * inverse(m.rotation_offset));
        }
    }
    Eigen::Vector3d s;
    for (int i = 0; i < 3; ++i) {
        const double d = m.source_max[i] - m.source_min[i];
        if (std::abs(d) < 1e-8) {
            s[i] = 0.0;
            continue;
        }
        s[i] = (v[i] - m.source_min[i]) / d;
        if (!m.extrapolate) s[i] = std::clamp(s[i], 0.0, 1.0);
    }
    Eigen::Vector3d r;
    for (std::size_t j = 0; j < 3; ++j) {
        const auto& list = m.lists[j];
        if (list.empty()) {
            r[static_cast<int>(j)] = u[static_cast<int>(j)];
            continue;
        }
        double mean = 0.0;
        for (int i : list) mean += s[i];
        mean /= static_cast<double>(list.size());
        const int jj = static_cast<int>(j);
        r[jj] = m.target_min[jj] + mean * (m.target_max[jj] - m.target_min[jj]);
    }
    if (target_type == Type::position) {
        const Eigen::Vector3d n =
            T.translation + rotate(T.rotation, m.translation_offset + rotate(m.rotation_offset, r));
        target.translation += w * (n - target.translation);
    } else {
        const Eigen::Quaterniond n = normalised(T.rotation * exp_half(r) * m.rotation_offset);
        target.rotation = normalised(target.rotation.slerp(w, n));
    }
}

struct Pair {
    Frame_transform P, C, Sp, Sc;
};

void forward(const Transformation_constraint& k, const Pair& pair, const Frame_transform& parent,
             Frame_transform& child, double w) {
    const Mapping m{k.source_range_min,   k.source_range_max, k.target_range_min, k.target_range_max,
                    k.translation_offset, k.rotation_offset,  k.extrapolate,      k.forward_axes};
    inner_transform(k.parent_transform_type, k.child_transform_type, pair.Sp, parent, pair.Sc, child, m, w);
}

void backward(const Transformation_constraint& k, const Pair& pair, Frame_transform& parent, double w) {
    Frame_transform child = pair.C;
    if (k.child_transform_type == Type::rotation) {
        child.rotation = normalised(pair.C.rotation * inverse(k.rotation_offset));
    } else {
        const Eigen::Vector3d local = rotate(inverse(pair.Sc.rotation), pair.C.translation - pair.Sc.translation);
        child.translation = pair.Sc.translation +
                            rotate(pair.Sc.rotation, rotate(inverse(k.rotation_offset), local - k.translation_offset));
    }
    static const Eigen::Vector3d zero = Eigen::Vector3d::Zero();
    static const Eigen::Quaterniond identity = Eigen::Quaterniond::Identity();
    const Mapping m{k.target_range_min, k.target_range_max, k.source_range_min, k.source_range_max, zero,
                    identity,           k.extrapolate,      k.inverse_axes};
    inner_transform(k.child_transform_type, k.parent_transform_type, pair.Sc, child, pair.Sp, parent, m, w);
}

}  // namespace

void Transformation_constraint::fill_axis_lists(int parent_type, int child_type) {
    const auto isType = [](int t) { return t == 0 || t == 1; };
    const auto isAxis = [](int a) { return a >= 0 && a <= 2; };
    for (auto& list : forward_axes) list.clear();
    for (auto& list : inverse_axes) list.clear();
    if (!isType(parent_type) || !isType(child_type) || !isAxis(x_source_axis) || !isAxis(y_source_axis) ||
        !isAxis(z_source_axis)) {
        parent_transform_type = Type::position;
        child_transform_type = Type::position;
        x_source_axis = 0;
        y_source_axis = 1;
        z_source_axis = 2;
        for (int j = 0; j < 3; ++j) forward_axes[static_cast<std::size_t>(j)] = {j};
        valid = false;
        return;
    }
    parent_transform_type = static_cast<Type>(parent_type);
    child_transform_type = static_cast<Type>(child_type);
    const std::array<int, 3> sources{x_source_axis, y_source_axis, z_source_axis};
    for (int j = 0; j < 3; ++j) {
        const int k = sources[static_cast<std::size_t>(j)];
        forward_axes[static_cast<std::size_t>(j)] = {k};
        inverse_axes[static_cast<std::size_t>(k)].push_back(j);
    }
    valid = true;
}

std::optional<int> Transformation_constraint::find_chain_index(const Constraint_system& system,
                                                               Index<Transformation_constraint> index) {
    return frame_pair_chain_index(system, get(system, index));
}

Transformation_constraint::Binding Transformation_constraint::make_binding(const Constraint_system& system,
                                                                           const Transformation_constraint& constraint,
                                                                           const Movable& movable) {
    if (!constraint.valid) return {};
    return frame_pair_binding(system, constraint, movable);
}

void Transformation_constraint::solve_linearized(System& system, const Transformation_constraint& constraint,
                                                 const Binding& binding, const Equilibrate_settings&) {
    const bool parentMoves = !binding.parent_points.empty();
    const bool childMoves = !binding.child_points.empty();
    if (!parentMoves && !childMoves) return;
    const Frame& childFrame = frame(system.constraints, constraint.child_frame);
    const Pair pair{frame_or_world_to_transform(system, constraint.parent_frame),
                    frame_to_transform(childFrame, system), get_coord_system(system, constraint.parent_space_frame),
                    get_coord_system(system, constraint.child_space_frame)};
    Frame_transform parentTarget = pair.P;
    Frame_transform childTarget = pair.C;
    if (parentMoves && childMoves) {
        backward(constraint, pair, parentTarget, 0.5);
        forward(constraint, pair, parentTarget, childTarget, 1.0);
    } else if (parentMoves) {
        backward(constraint, pair, parentTarget, 1.0);
    } else {
        forward(constraint, pair, parentTarget, childTarget, 1.0);
    }
    if (parentMoves) {
        apply_transform_to_frame(
            system, frame(system.constraints, constraint.parent_frame),
            {parentTarget.translation - pair.P.translation, parentTarget.rotation * inverse(pair.P.rotation)},
            as_span(binding.parent_points));
    }
    // Always made: an unchanged target only refreshes the child's cached points.
    apply_transform_to_frame(
        system, childFrame,
        {childTarget.translation - pair.C.translation, childTarget.rotation * inverse(pair.C.rotation)},
        as_span(binding.child_points));
}

Error Transformation_constraint::evaluate_error(const System& system, const Transformation_constraint& constraint,
                                                const Binding& binding, Error_evaluation_mode mode) {
    const bool all = mode == Error_evaluation_mode::all;
    const bool checkParent = binding.affects_parent && (!binding.parent_points.empty() || all);
    const bool checkChild = binding.affects_child && (all || !binding.child_points.empty());
    if (!all && !checkParent && !checkChild) return {0.0, 0.0};
    const auto transforms = error_frame_pair(system, constraint.parent_frame, constraint.child_frame,
                                             constraint.parent_space_frame, constraint.child_space_frame);
    if (!transforms) return {kInfinity, kInfinity};
    const Pair pair{transforms->parent, transforms->child, transforms->parent_space, transforms->child_space};
    double et = 0.0;
    double er = 0.0;
    if (checkParent) {
        Frame_transform target = pair.P;
        backward(constraint, pair, target, 1.0);
        et = (target.translation - pair.P.translation).norm();
        er = rotation_error(target.rotation, pair.P.rotation);
    }
    if (!checkChild && (!all || binding.affects_parent)) return {safe(et), safe(er)};
    Frame_transform target = pair.C;
    forward(constraint, pair, pair.P, target, 1.0);
    const double ft = (target.translation - pair.C.translation).norm();
    const double fr = rotation_error(target.rotation, pair.C.rotation);
    return {std::max(safe(et), safe(ft)), std::max(safe(er), safe(fr))};
}

}  // namespace rig_engine::articulated_skeleton::system_types
