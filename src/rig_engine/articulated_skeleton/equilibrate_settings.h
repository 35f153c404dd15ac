#pragma once

#include <array>
#include <string_view>
#include <variant>

namespace rig_engine::articulated_skeleton {

// Iteration limits, tolerances and switches of the relaxation and the IK solvers: one record
// per scene, read-only for the solvers.
struct Equilibrate_settings {
    // Largest number of relaxation sweeps; also the iteration count of the force-based IK.
    int max_iterations = 1000;
    // Sweeps made before any stopping test.
    int min_iterations = 10;
    // Regularisation added to every linearised solve.
    double compliance = 1e-4;
    // A constraint whose translation residual is within it is skipped (scene units).
    double local_translation_error = 1e-4;
    // Convergence bound of the largest translation error (scene units).
    double global_translation_error = 1e-3;
    // Bound on the linearised change of one constraint per step. 30 · 3.14 / 180 exactly, not π/6.
    double max_linearized_constraint_correction = 0.5233333333333333;
    // The island solver runs a second pass with the actual points movable.
    bool second_pass_without_actual_points = true;
    // A constraint whose rotation residual is within it is skipped (radians).
    double local_rotation_error = 1e-4;
    // Convergence bound of the largest rotation error (radians).
    double global_rotation_error = 1e-3;
    // The interpolation uses the force-based articulated IK instead of the relaxation.
    bool legacy_relaxation = false;
};

// One user setting (group "Equilibrate") that overwrites a field: stored = user value · scale.
struct Equilibrate_setting_key {
    std::string_view key;
    std::variant<int Equilibrate_settings::*, double Equilibrate_settings::*, bool Equilibrate_settings::*> field;
    double scale = 1.0;
};

inline constexpr std::array<Equilibrate_setting_key, 10> equilibrate_setting_keys{{
    {"EquilibrateMaxIterations", &Equilibrate_settings::max_iterations, 1.0},
    {"EquilibrateMinIterations", &Equilibrate_settings::min_iterations, 1.0},
    {"EquilibrateCompliance", &Equilibrate_settings::compliance, 1.0 / 1000.0},
    {"EquilibrateLocalTranslationError", &Equilibrate_settings::local_translation_error, 1.0 / 1000.0},
    {"EquilibrateGlobalTranslationError", &Equilibrate_settings::global_translation_error, 1.0 / 1000.0},
    {"EquilibrateMaxLinearizedConstraintCorrection", &Equilibrate_settings::max_linearized_constraint_correction, 1.0},
    {"SecondPassWithoutActualPoints", &Equilibrate_settings::second_pass_without_actual_points, 1.0},
    {"EquilibrateLocalRotationError", &Equilibrate_settings::local_rotation_error, 1.0},
    {"EquilibrateGlobalRotationError", &Equilibrate_settings::global_rotation_error, 1.0},
    {"LegacyRelaxation", &Equilibrate_settings::legacy_relaxation, 1.0},
}};

// Writes the user's value of the setting named key into its field (scaled; an int field takes the
// value truncated toward zero, a bool field true for any non-zero value). Returns false, changing
// nothing, for a key not in the table or a value that is not finite or does not fit an int field.
bool apply_equilibrate_setting(Equilibrate_settings& settings, std::string_view key, double value);

}  // namespace rig_engine::articulated_skeleton
