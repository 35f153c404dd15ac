#include "rig_engine/equilibrate/linearized_relaxation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include <Eigen/Cholesky>

#include "rig_engine/articulated_skeleton/system_geometry.h"

namespace rig_engine {

namespace st = articulated_skeleton::system_types;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Negative, infinite and NaN errors count as +infinity.
double safe(double value) {
    return value >= 0.0 && value < kInfinity ? value : kInfinity;
}

template <class K>
struct Kind_of;
template <class K>
struct Kind_of<st::Index<K>> {
    using type = K;
};

// Resolves the entry to its kind and calls f(kind tag, constraint, binding); dispatch by the
// alternative number.
template <class F>
void visit_constraint(const st::System& system, const st::Constraint_reference& entry, F&& f) {
    const auto call = [&](auto index) {
        using K = typename Kind_of<decltype(index)>::type;
        f(static_cast<K*>(nullptr), K::get(system.constraints, index), K::get_binding(system.bindings, index));
    };
    switch (entry.index()) {
        case 0:
            return call(*std::get_if<0>(&entry));
        case 1:
            return call(*std::get_if<1>(&entry));
        case 2:
            return call(*std::get_if<2>(&entry));
        case 3:
            return call(*std::get_if<3>(&entry));
        case 4:
            return call(*std::get_if<4>(&entry));
        case 5:
            return call(*std::get_if<5>(&entry));
        case 6:
            return call(*std::get_if<6>(&entry));
        case 7:
            return call(*std::get_if<7>(&entry));
        case 8:
            return call(*std::get_if<8>(&entry));
        case 9:
            return call(*std::get_if<9>(&entry));
        default:
            throw std::bad_variant_access();
    }
}

void solve_entry(st::System& system, const st::Constraint_reference& entry,
                 const articulated_skeleton::Equilibrate_settings& settings) {
    visit_constraint(system, entry, [&](auto* kind, const auto& constraint, const auto& binding) {
        using K = std::remove_pointer_t<decltype(kind)>;
        K::solve_linearized(system, constraint, binding, settings);
    });
}

void solve_group(st::System& system, const st::Constraint_group& group,
                 const articulated_skeleton::Equilibrate_settings& settings) {
    for (const auto& entry : group.constraints) solve_entry(system, entry, settings);
    for (auto entry = group.constraints.rbegin(); entry != group.constraints.rend(); ++entry) {
        solve_entry(system, *entry, settings);
    }
}

st::Error evaluate_group(const st::System& system, const st::Constraint_group& group) {
    st::Error result{0.0, 0.0};
    for (const auto& entry : group.constraints) {
        visit_constraint(system, entry, [&](auto* kind, const auto& constraint, const auto& binding) {
            using K = std::remove_pointer_t<decltype(kind)>;
            const auto [translation, rotation] =
                K::evaluate_error(system, constraint, binding, st::Error_evaluation_mode::movable);
            result.first = std::max(result.first, safe(translation));
            result.second = std::max(result.second, safe(rotation));
        });
    }
    return result;
}

}  // namespace

int linearized_relaxation(st::System& system, const articulated_skeleton::Equilibrate_settings& settings) {
    const st::Relaxation_memo_scope memo(system);
    const auto& constraints = system.constraints;
    for (std::size_t i = 0; i < constraints.stiff_chains.size(); ++i) {
        st::Stiff_chain::solve_linearized(system, constraints.stiff_chains[i], system.bindings.stiff_chains[i],
                                          settings);
    }
    for (std::size_t i = 0; i < constraints.additional_twists.size(); ++i) {
        st::Additional_twist::solve_linearized(system, constraints.additional_twists[i],
                                               system.bindings.additional_twists[i], settings);
    }
    if (settings.max_iterations < 1) return 0;

    double previousTranslation = 0.0;
    double previousRotation = 0.0;
    int sweep = 1;
    for (;; ++sweep) {
        solve_group(system, system.group, settings);
        for (const auto& group : system.chain_groups) solve_group(system, group, settings);
        // The errors are first read by the tests of sweep min_iterations, which compare with the
        // sweep before it; measuring earlier sweeps would change nothing.
        if (sweep + 1 < settings.min_iterations && sweep < settings.max_iterations) continue;

        double translation = 0.0;
        double rotation = 0.0;
        const auto take = [&](const st::Constraint_group& group) {
            const auto [t, r] = evaluate_group(system, group);
            translation = std::max(translation, safe(t));
            rotation = std::max(rotation, safe(r));
        };
        take(system.group);
        for (const auto& group : system.chain_groups) take(group);

        if (sweep >= settings.min_iterations) {
            if (std::isfinite(translation) && std::isfinite(rotation) &&
                translation <= settings.global_translation_error && rotation <= settings.global_rotation_error) {
                break;
            }
            const double dt = translation - previousTranslation;
            const double dr = rotation - previousRotation;
            if (sweep >= 2 && std::isfinite(dt) && std::isfinite(dr) &&
                std::abs(dt) <= settings.global_translation_error && std::abs(dr) <= settings.global_rotation_error) {
                break;
            }
        }
        if (sweep >= settings.max_iterations) break;
        previousTranslation = translation;
        previousRotation = rotation;
    }
    return sweep;
}

template <int Rows, int N>
void solve_linearized_relaxed(st::System& system, std::span<const int> points,
                              const Eigen::Matrix<double, Rows, 1>& error,
                              const std::array<Eigen::Matrix<double, Rows, 3>, N>& jacobians, double compliance,
                              double max_correction) {
    using Vector = Eigen::Matrix<double, Rows, 1>;
    using Square = Eigen::Matrix<double, Rows, Rows>;
    if (points.empty()) return;
    const std::size_t count = std::min<std::size_t>(points.size(), N);
    Square A = Square::Zero();
    for (std::size_t i = 0; i < count; ++i) A.noalias() += jacobians[i] * jacobians[i].transpose();
    A.diagonal().array() += std::max(compliance, 0.0) + 1e-12;
    const Vector lambda = A.ldlt().solve(-error);
    std::array<Eigen::Vector3d, N> delta;
    Vector change = Vector::Zero();
    for (std::size_t i = 0; i < count; ++i) {
        delta[i] = jacobians[i].transpose() * lambda;
        change.noalias() += jacobians[i] * delta[i];
    }
    const double changeNorm = change.norm();
    if (changeNorm > max_correction) {
        const double scale = max_correction / changeNorm;
        for (std::size_t i = 0; i < count; ++i) delta[i] *= scale;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto point = static_cast<std::size_t>(points[i]);
        system.points[point] += delta[i];
        system.cached_points[point] = system.points[point];
    }
}

template void solve_linearized_relaxed<3, 3>(st::System&, std::span<const int>, const Eigen::Vector3d&,
                                             const std::array<Eigen::Matrix3d, 3>&, double, double);
template void solve_linearized_relaxed<3, 4>(st::System&, std::span<const int>, const Eigen::Vector3d&,
                                             const std::array<Eigen::Matrix3d, 4>&, double, double);
template void solve_linearized_relaxed<3, 6>(st::System&, std::span<const int>, const Eigen::Vector3d&,
                                             const std::array<Eigen::Matrix3d, 6>&, double, double);

}  // namespace rig_engine

namespace rig_engine::articulated_skeleton {

int ik_solve_system(system_types::System& system, const Equilibrate_settings& settings) {
    return linearized_relaxation(system, settings);
}

}  // namespace rig_engine::articulated_skeleton
