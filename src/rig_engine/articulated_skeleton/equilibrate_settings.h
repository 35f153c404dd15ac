#pragma once

namespace rig_engine::articulated_skeleton {

// Settings of the equilibrium (frame) solver.
struct Equilibrate_settings {
    int maxIterations = 1000;
    int minIterations = 10;
    double compliance = 1e-4;
    double localTranslationError = 1e-4;
    double globalTranslationError = 1e-3;
    // Radians.
    double maxLinearizedConstraintCorrection = 0.5233333333333333;
    bool secondPassWithoutActualPoints = true;
    double localRotationError = 1e-4;
    double globalRotationError = 1e-3;
    bool legacyRelaxation = false;
};

}  // namespace rig_engine::articulated_skeleton
