#pragma once

#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "rig_engine/ik/spring_potential.h"

namespace rig_engine::articulated_skeleton {

// What one descent did.
struct Descent_report {
    // Potential evaluations (at most count + 1).
    int evaluations = 0;
    // Trial steps, rejected ones included (at most count).
    int trials = 0;
    int accepted = 0;
    // The energy of the pose left in the island.
    double energy = 0.0;
};

// One trial step of a traced descent.
struct Descent_trial {
    // The step length (unit-step fractions of the directions).
    double step = 0.0;
    // The energy at the trial pose.
    double energy = 0.0;
    bool accepted = false;
    // The trial pose.
    std::vector<Eigen::Vector3d> positions;
    std::vector<Eigen::Quaterniond> rotations;
};

// Lowers the island's spring energy by steps along force / mass and torque / inertia, each
// turning no body by more than 2.5°, until the energy stops falling or count trials are used.
// count ≤ 0 leaves the island unchanged. A zero rotation quaternion throws std::domain_error;
// a spring's body index outside the lists throws std::out_of_range. With trace, every trial
// is appended to it.
Descent_report descend(Index& island, int count, std::vector<Descent_trial>* trace = nullptr);

}  // namespace rig_engine::articulated_skeleton
