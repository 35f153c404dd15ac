#pragma once

#include <Eigen/Core>
#include <Eigen/Geometry>

// The Euler-angle limit projection of the rotation limits constraint, open to tests.
namespace rig_engine::articulated_skeleton::system_types::rotation_limits {

enum class Euler_angles_order { zyx };

// (α, β, γ) with m = Rz(α)·Ry(β)·Rx(γ), β in [−π/2, π/2]; γ follows from α, so the angles
// reproduce m also at β = ±π/2.
Eigen::Vector3d euler_zyx(const Eigen::Matrix3d& m);

// θ projected into [lo, hi] on the circle: free for a width of 2π or more, locked at lo for
// hi ≤ lo, else moved to the bound reached by the shorter turn.
double project_angle(double theta, double lo, double hi);

struct Projection {
    // Applied on the left of the child's rotation in its space, makes the relative rotation the
    // projected one.
    Eigen::Quaterniond correction = Eigen::Quaterniond::Identity();
    // Radians between the projected and the unprojected relative rotation.
    double violation = 0.0;
};

// a, b: parent and child rotations in their spaces; parent_offset, child_offset: the two offsets;
// limits about x, y, z (radians).
Projection solve_angular_constraint_euler(const Eigen::Quaterniond& a, const Eigen::Quaterniond& b,
                                          const Eigen::Quaterniond& parent_offset,
                                          const Eigen::Quaterniond& child_offset, const Eigen::Vector3d& min_angles,
                                          const Eigen::Vector3d& max_angles,
                                          Euler_angles_order order = Euler_angles_order::zyx);

}  // namespace rig_engine::articulated_skeleton::system_types::rotation_limits
