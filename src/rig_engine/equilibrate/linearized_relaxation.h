#pragma once

#include <array>
#include <span>

#include <Eigen/Core>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace rig_engine {

// Solves the system in place by projected Gauss–Seidel sweeps (every group forwards, then
// backwards) until the largest errors are within the global bounds or stop improving; stiff
// chains and additional twists are solved once first. Returns the number of sweeps made (0 when
// max_iterations < 1). An exception of a kind (a degenerate frame) leaves at once.
int linearized_relaxation(articulated_skeleton::system_types::System& system,
                          const articulated_skeleton::Equilibrate_settings& settings);

// One regularised Gauss–Newton step of a Rows-row constraint with value error over the listed
// points: jacobians[i] is ∂C/∂(points[i]); the linearised change is bounded by max_correction.
// Moves points and refreshes their cached positions.
template <int Rows, int N>
void solve_linearized_relaxed(articulated_skeleton::system_types::System& system, std::span<const int> points,
                              const Eigen::Matrix<double, Rows, 1>& error,
                              const std::array<Eigen::Matrix<double, Rows, 3>, N>& jacobians, double compliance,
                              double max_correction);

extern template void solve_linearized_relaxed<3, 3>(articulated_skeleton::system_types::System&, std::span<const int>,
                                                    const Eigen::Vector3d&, const std::array<Eigen::Matrix3d, 3>&,
                                                    double, double);
extern template void solve_linearized_relaxed<3, 4>(articulated_skeleton::system_types::System&, std::span<const int>,
                                                    const Eigen::Vector3d&, const std::array<Eigen::Matrix3d, 4>&,
                                                    double, double);
extern template void solve_linearized_relaxed<3, 6>(articulated_skeleton::system_types::System&, std::span<const int>,
                                                    const Eigen::Vector3d&, const std::array<Eigen::Matrix3d, 6>&,
                                                    double, double);

}  // namespace rig_engine

namespace rig_engine::articulated_skeleton {

// The island solver's entry: linearized_relaxation.
int ik_solve_system(system_types::System& system, const Equilibrate_settings& settings);

}  // namespace rig_engine::articulated_skeleton
