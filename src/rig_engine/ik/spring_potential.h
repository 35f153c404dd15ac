#pragma once

#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

// Zero-length springs of unit stiffness between points of rigid bodies and targets, and the
// potential that sums their energy with the force and torque on every body. A body is given
// by its world position (centre of mass) and orientation; a local point p of body i lies at
// x_i + q_i·p, its lever is q_i·p.
namespace rig_engine::articulated_skeleton {

// Pulls a point of body a and a point of body b together.
struct Ball_spring {
    int body_a = 0;
    // Local to body a.
    Eigen::Vector3d point_a = Eigen::Vector3d::Zero();
    int body_b = 0;
    // Local to body b.
    Eigen::Vector3d point_b = Eigen::Vector3d::Zero();
};

// Two joints between the same pair of bodies acting as one hinge: a1 to b1 and a2 to b2, each
// with half weight.
struct Hinge_spring {
    int body_a = 0;
    Eigen::Vector3d point_a1 = Eigen::Vector3d::Zero();
    Eigen::Vector3d point_a2 = Eigen::Vector3d::Zero();
    int body_b = 0;
    Eigen::Vector3d point_b1 = Eigen::Vector3d::Zero();
    Eigen::Vector3d point_b2 = Eigen::Vector3d::Zero();
};

// Pulls a point of a body to a fixed place.
struct Fix_spring {
    int body = 0;
    // Local to the body.
    Eigen::Vector3d point = Eigen::Vector3d::Zero();
    // World.
    Eigen::Vector3d target = Eigen::Vector3d::Zero();
};

// Pulls the common centre of mass of the bodies (each listed once) to the target.
struct Com_spring {
    std::vector<int> bodies;
    // World.
    Eigen::Vector3d target = Eigen::Vector3d::Zero();
};

// One island's problem. The four body lists have equal lengths; the descent replaces
// positions and rotations in place.
struct Index {
    std::vector<Eigen::Vector3d> positions;
    std::vector<Eigen::Quaterniond> rotations;
    std::vector<double> masses;
    // Principal moments of inertia about the body's own axes.
    std::vector<Eigen::Vector3d> inertias;
    std::vector<Ball_spring> ball_springs;
    std::vector<Hinge_spring> hinge_springs;
    std::vector<Fix_spring> fix_springs;
    std::vector<Com_spring> com_springs;
};

// The total energy of the springs at a pose. A body index outside the lists throws
// std::out_of_range.
class Potential {
public:
    Potential(const std::vector<Ball_spring>& balls, const std::vector<Hinge_spring>& hinges,
              const std::vector<Fix_spring>& fixes, const std::vector<Com_spring>& coms)
        : balls_(&balls), hinges_(&hinges), fixes_(&fixes), coms_(&coms) {}

    // Adds every spring's force and torque (world) into force and torque, sized to the bodies
    // and zeroed by the caller; returns the energy.
    double operator()(std::vector<Eigen::Vector3d>& force, std::vector<Eigen::Vector3d>& torque,
                      const std::vector<Eigen::Vector3d>& positions, const std::vector<Eigen::Quaterniond>& rotations,
                      const std::vector<double>& masses) const;

private:
    const std::vector<Ball_spring>* balls_;
    const std::vector<Hinge_spring>* hinges_;
    const std::vector<Fix_spring>* fixes_;
    const std::vector<Com_spring>* coms_;
};

// The potential of the four spring lists, which must outlive it.
inline Potential potential_fn(const std::vector<Ball_spring>& balls, const std::vector<Hinge_spring>& hinges,
                              const std::vector<Fix_spring>& fixes, const std::vector<Com_spring>& coms) {
    return Potential(balls, hinges, fixes, coms);
}

}  // namespace rig_engine::articulated_skeleton
