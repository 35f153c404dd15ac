#pragma once

#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "rig_engine/ik/ik_jacobian.h"

// Posing a rigid articulated chain of triangle frames by Jacobian IK so that its far end
// reaches a target. Works on points only, so constraint kinds and the relaxation hierarchy
// can both call it.
namespace rig_engine::common {

// One frame of the chain: its rest length and its three points (world positions). Local Z
// runs from origin to axis_point, so the length lies along the frame's Z axis.
struct Jacobian_frame {
    // Scene units.
    double length = 0.0;
    Eigen::Vector3d origin = Eigen::Vector3d::Zero();
    Eigen::Vector3d axis_point = Eigen::Vector3d::Zero();
    Eigen::Vector3d third_point = Eigen::Vector3d::Zero();
};

// A solved frame: its origin and world orientation.
struct Jacobian_sub_chain_result {
    Eigen::Vector3d position = Eigen::Vector3d::Zero();
    Eigen::Quaterniond rotation = Eigen::Quaterniond::Identity();
};

// The chain solve with its work storage, reusable across chains and frames: storage grows to
// the longest chain seen and is not freed, so repeated solves allocate nothing.
class Jacobian_sub_chain_solver {
public:
    // Builds the segments from the frames' points and arms the Jacobian (three dofs per
    // segment: turns about its own X, Y, Z). Throws common::ZvkException "Failed to create
    // frame transform" for a degenerate frame.
    void set_frames(const std::vector<Jacobian_frame>& frames);
    // Poses the chain rooted at root so that its end reaches target; stops when the end is
    // within distance_tolerance, when the largest dof update falls below update_tolerance
    // (radians) or after max_iterations. Returns the end-target distance measured last (0
    // when max_iterations < 1).
    double solve(const Eigen::Vector3d& root, const Eigen::Vector3d& target, double distance_tolerance,
                 double update_tolerance, int max_iterations);
    // One entry per frame: the solved origin and orientation.
    void results(std::vector<Jacobian_sub_chain_result>& out) const;
    // The iterations the last solve began.
    int iterations() const { return iterations_; }
    int segment_count() const { return segment_count_; }

    // The chain rebuilt from root with the frames' lengths and the current rotations; returns
    // the end effector.
    Eigen::Vector3d forward(const Eigen::Vector3d& root);
    // Fills the Jacobian and β at the pose of the last forward for end effector end; column
    // 3s + k is minus the change of the end for a turn of segment s about its own axis k.
    void linearize(const Eigen::Vector3d& end, const Eigen::Vector3d& target);
    // Turns segment s about its own axes by omega (radians), as one iteration's update does.
    void turn(int segment, const Eigen::Vector3d& omega);
    const IK_jacobian& jacobian() const { return jacobian_; }
    IK_jacobian& jacobian() { return jacobian_; }

private:
    struct Segment {
        // Relative to the previous segment.
        Eigen::Quaterniond local_rotation = Eigen::Quaterniond::Identity();
        // The previous segment's length; 0 for the first.
        double parent_length = 0.0;
        // World origin.
        Eigen::Vector3d position = Eigen::Vector3d::Zero();
        Eigen::Quaterniond world_rotation = Eigen::Quaterniond::Identity();
    };

    std::vector<Segment> segments_;
    int segment_count_ = 0;
    double last_length_ = 0.0;
    int iterations_ = 0;
    IK_jacobian jacobian_;
};

// Poses the chain of frames rooted at root so that its end reaches target; fills results with
// one entry per frame and returns the end-target distance measured last. An empty chain
// clears results and returns 0.
double solve_jacobian_sub_chain(const std::vector<Jacobian_frame>& frames, const Eigen::Vector3d& root,
                                const Eigen::Vector3d& target, double distance_tolerance, double update_tolerance,
                                std::vector<Jacobian_sub_chain_result>& results, int max_iterations);

}  // namespace rig_engine::common
