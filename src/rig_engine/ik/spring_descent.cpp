#include "rig_engine/ik/spring_descent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace rig_engine::articulated_skeleton {

namespace {

using Eigen::Quaterniond;
using Eigen::Vector3d;

constexpr double kEnergyFloor = 1e-8;
// 2.5° in radians.
constexpr double kLargestTurn = 0.04363323129985824;
constexpr double kLowestRatio = 1.0 / 3.0;
constexpr double kHighestRatio = 3.0;

// The per-body motion of a unit step.
struct Directions {
    // Translation per unit step.
    std::vector<Vector3d> velocity;
    // Unit rotation axis in the body's frame.
    std::vector<Vector3d> axis;
    // Turn per unit step (radians).
    std::vector<double> speed;

    void resize(std::size_t n) {
        velocity.resize(n);
        axis.resize(n);
        speed.resize(n);
    }

    // Fills the directions from the forces and torques; returns the predicted slope
    // Σ (force·v + τ·ω).
    double compute(const std::vector<Vector3d>& force, const std::vector<Vector3d>& torque,
                   const std::vector<Quaterniond>& rotations, const std::vector<double>& masses,
                   const std::vector<Vector3d>& inertias) {
        double slope = 0.0;
        for (std::size_t j = 0; j < velocity.size(); ++j) {
            velocity[j] = force[j] / masses[j];
            // Eigen's inverse of a zero quaternion is zero, which would silently drop the torque.
            if (rotations[j].squaredNorm() == 0.0) {
                throw std::domain_error("Rigid body " + std::to_string(j) + " has a zero-magnitude rotation");
            }
            const Vector3d local = rotations[j].inverse() * torque[j];
            const Vector3d omega = local.cwiseQuotient(inertias[j]);
            speed[j] = omega.norm();
            axis[j] = speed[j] > 0.0 ? Vector3d(omega / speed[j]) : Vector3d::UnitX();
            slope += force[j].dot(velocity[j]) + local.dot(omega);
        }
        return slope;
    }

    // The largest step that turns no body by more than the cap.
    double turnCap() const {
        double cap = std::numeric_limits<double>::max();
        for (double s : speed) {
            if (s > 0.0) cap = std::min(cap, kLargestTurn / s);
        }
        return cap;
    }
};

bool tooSmall(double stepTimesSlope, double energy) {
    return stepTimesSlope < std::max(kEnergyFloor * energy, kEnergyFloor);
}

}  // namespace

Descent_report descend(Index& island, int count, std::vector<Descent_trial>* trace) {
    Descent_report report;
    // A budget below one would make the first step infinite or negative.
    if (count <= 0) return report;
    const std::size_t n = island.positions.size();
    const Potential potential =
        potential_fn(island.ball_springs, island.hinge_springs, island.fix_springs, island.com_springs);
    std::vector<Vector3d> force(n, Vector3d::Zero()), torque(n, Vector3d::Zero());
    double energy = potential(force, torque, island.positions, island.rotations, island.masses);
    report.evaluations = 1;
    report.energy = energy;
    if (energy < kEnergyFloor) return report;

    Directions directions;
    directions.resize(n);
    double slope = directions.compute(force, torque, island.rotations, island.masses, island.inertias);
    double step = 1.0 / std::min((count + 1) / 2, 100);
    step = std::min(step, directions.turnCap());
    if (slope < kEnergyFloor || tooSmall(slope * step, energy)) return report;

    std::vector<Vector3d> trialPositions(n);
    std::vector<Quaterniond> trialRotations(n);
    int trials = 0;
    while (true) {
        for (std::size_t j = 0; j < n; ++j) {
            trialPositions[j] = island.positions[j] + step * directions.velocity[j];
            const double half = step * directions.speed[j] / 2;
            const Vector3d v = directions.axis[j] * std::sin(half);
            trialRotations[j] = island.rotations[j] * Quaterniond(std::cos(half), v.x(), v.y(), v.z());
        }
        std::fill(force.begin(), force.end(), Vector3d::Zero());
        std::fill(torque.begin(), torque.end(), Vector3d::Zero());
        const double trialEnergy = potential(force, torque, trialPositions, trialRotations, island.masses);
        ++report.evaluations;
        ++trials;
        report.trials = trials;
        const double ratio = (energy - trialEnergy) / (step * slope);
        // Written so that a NaN ratio (a non-finite trial energy) is a rejection.
        const bool accepted = ratio >= kLowestRatio && ratio <= kHighestRatio;
        if (trace) trace->push_back({step, trialEnergy, accepted, trialPositions, trialRotations});
        if (!accepted) {
            if (trials >= count) break;
            step /= 2;
            if (tooSmall(step * slope, energy)) break;
            continue;
        }
        island.positions.swap(trialPositions);
        island.rotations.swap(trialRotations);
        ++report.accepted;
        report.energy = trialEnergy;
        if (trials >= count || trialEnergy < kEnergyFloor || n == 0) break;
        const double newSlope = directions.compute(force, torque, island.rotations, island.masses, island.inertias);
        if (newSlope < kEnergyFloor) break;
        // The next step from the curvature that the last drop and the slopes at both ends imply.
        const double curvature = (3 * (energy - trialEnergy) / step - 2 * newSlope - slope) / step;
        const double cubicStep = std::abs(0.5 * newSlope / curvature);
        step = std::min({cubicStep, directions.turnCap(), trialEnergy / newSlope});
        energy = trialEnergy;
        slope = newSlope;
        if (tooSmall(step * slope, energy)) break;
    }
    return report;
}

}  // namespace rig_engine::articulated_skeleton
