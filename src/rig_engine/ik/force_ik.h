#pragma once

#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "rig_engine/ik/spring_descent.h"
#include "rig_engine/ik/spring_potential.h"

namespace rig_engine::articulated_skeleton {

struct Equilibrate_settings;

// Two points of two bodies that must coincide.
struct Joint {
    int body_a = 0;
    // In body a's frame.
    Eigen::Vector3d point_a = Eigen::Vector3d::Zero();
    int body_b = 0;
    // In body b's frame.
    Eigen::Vector3d point_b = Eigen::Vector3d::Zero();
};

// A point of a body that must reach a world target.
struct End_effector {
    int body = 0;
    // In the body's frame.
    Eigen::Vector3d point = Eigen::Vector3d::Zero();
    Eigen::Vector3d target = Eigen::Vector3d::Zero();
};

// The mass-weighted centre of the bodies must reach the world target.
struct Center_of_mass {
    std::vector<int> bodies;
    Eigen::Vector3d target = Eigen::Vector3d::Zero();
};

// Poses rigid bodies (world centre of mass and principal-axes orientation each) so that joints
// stay connected and end effectors and centres of mass reach their targets. Bodies attached
// through parents move as one rigid group; groups that no joint connects are solved apart, in
// parallel, with settings.max_iterations trials each. Unequal input lengths are a broken
// contract; a body index outside the lists throws std::out_of_range and a zero rotation
// std::domain_error, leaving positions and rotations unchanged. With report, the islands'
// evaluations, trials and accepted steps are added into it.
void ik_solve(std::vector<Eigen::Vector3d>& positions, std::vector<Eigen::Quaterniond>& rotations,
              std::vector<double> masses, std::vector<Eigen::Vector3d> inertias, const std::vector<int>& parents,
              const std::vector<Joint>& joints, const std::vector<End_effector>& end_effectors,
              const std::vector<Center_of_mass>& centers_of_mass, const Equilibrate_settings& settings,
              Descent_report* report = nullptr);

namespace force_ik_detail {

// The rigid groups: the connected components of the parent links, numbered by their first body.
struct Groups {
    std::vector<int> of_body;
    // Each group's bodies in increasing order.
    std::vector<std::vector<int>> members;
};

Groups rigid_groups(const std::vector<int>& parents);

// A group as one rigid body.
struct Group_body {
    // Centre of mass (world).
    Eigen::Vector3d position = Eigen::Vector3d::Zero();
    // Principal axes (a proper rotation).
    Eigen::Quaterniond rotation = Eigen::Quaterniond::Identity();
    double mass = 0.0;
    // Principal moments, increasing for a group of several bodies.
    Eigen::Vector3d moments = Eigen::Vector3d::Zero();
};

// One body keeps its own data; several get their summed mass, their centre, and the principal
// frame of their inertia tensor about that centre.
Group_body combine_bodies(const std::vector<int>& members, const std::vector<Eigen::Vector3d>& positions,
                          const std::vector<Eigen::Quaterniond>& rotations, const std::vector<double>& masses,
                          const std::vector<Eigen::Vector3d>& inertias);

// The independent problems: every island holds all groups and its own springs.
struct Islands {
    std::vector<Index> problems;
    // Each island's groups, increasing.
    std::vector<std::vector<int>> groups;
    std::vector<int> of_group;
};

// Islands of the groups connected by joints, with the joints, end effectors and whole-group
// centres of mass as springs in the groups' frames.
Islands build_islands(const Groups& groups, const std::vector<Group_body>& group_bodies,
                      const std::vector<Eigen::Vector3d>& positions, const std::vector<Eigen::Quaterniond>& rotations,
                      const std::vector<Joint>& joints, const std::vector<End_effector>& end_effectors,
                      const std::vector<Center_of_mass>& centers_of_mass);

}  // namespace force_ik_detail

}  // namespace rig_engine::articulated_skeleton
