#include "rig_engine/ik/jacobian_sub_chain.h"

#include <cmath>

#include "common/math/relax/frame_transform.h"
#include "common/zvk_exception.h"

namespace rig_engine::common {

namespace {

// The smallest dof turn (radians) worth applying.
constexpr double kSmallestTurn = 1e-6;

math::relax::FrameTransform<double> frameOf(const Jacobian_frame& frame) {
    auto transform = math::relax::tryFrameToTransform(frame.origin, frame.axis_point, frame.third_point, 0.000001);
    if (!transform) throw ::common::ZvkException("Failed to create frame transform");
    return *transform;
}

}  // namespace

void Jacobian_sub_chain_solver::set_frames(const std::vector<Jacobian_frame>& frames) {
    const int count = static_cast<int>(frames.size());
    segment_count_ = 0;
    if (segments_.size() < frames.size()) segments_.resize(frames.size());
    math::relax::FrameTransform<double> previous;
    for (int i = 0; i < count; ++i) {
        const auto transform = frameOf(frames[i]);
        Segment& segment = segments_[i];
        if (i == 0) {
            segment.local_rotation = transform.rotation;
            segment.parent_length = 0.0;
        } else {
            segment.local_rotation = previous.rotation.conjugate() * transform.rotation;
            segment.parent_length = frames[i - 1].length;
        }
        segment.position = transform.translation;
        segment.world_rotation = transform.rotation;
        previous = transform;
    }
    segment_count_ = count;
    last_length_ = count > 0 ? frames.back().length : 0.0;
    iterations_ = 0;
    if (jacobian_.dof_count() != 3 * count || jacobian_.task_size() != 3) jacobian_.ArmMatrices(3 * count, 3);
}

Eigen::Vector3d Jacobian_sub_chain_solver::forward(const Eigen::Vector3d& root) {
    Eigen::Quaterniond rotation = Eigen::Quaterniond::Identity();
    Eigen::Vector3d origin = root;
    for (int s = 0; s < segment_count_; ++s) {
        Segment& segment = segments_[s];
        origin += rotation * Eigen::Vector3d(0.0, 0.0, segment.parent_length);
        segment.position = origin;
        rotation = rotation * segment.local_rotation;
        segment.world_rotation = rotation;
    }
    if (segment_count_ == 0) return root;
    const Segment& last = segments_[segment_count_ - 1];
    return last.position + last.world_rotation * Eigen::Vector3d(0.0, 0.0, last_length_);
}

void Jacobian_sub_chain_solver::linearize(const Eigen::Vector3d& end, const Eigen::Vector3d& target) {
    jacobian_.SetBetas(0, 3, end - target);
    for (int s = 0; s < segment_count_; ++s) {
        const Segment& segment = segments_[s];
        const Eigen::Matrix3d axes = segment.world_rotation.toRotationMatrix();
        const Eigen::Vector3d lever = end - segment.position;
        // A turn about axis a through the segment's origin moves the end by a × lever; the
        // negation makes J·Δθ = β move the end towards the target.
        for (int k = 0; k < 3; ++k) jacobian_.SetDerivatives(0, 3 * s + k, lever.cross(axes.col(k)), 1.0);
    }
}

void Jacobian_sub_chain_solver::turn(int segment, const Eigen::Vector3d& omega) {
    const double h = omega.norm();
    if (!(h > kSmallestTurn)) return;
    const Eigen::Vector3d axis = omega / h;
    const Eigen::Quaterniond step(std::cos(h / 2), std::sin(h / 2) * axis.x(), std::sin(h / 2) * axis.y(),
                                  std::sin(h / 2) * axis.z());
    Eigen::Quaterniond& local = segments_[segment].local_rotation;
    local = local * step;
    if (local.squaredNorm() > 0.0) local.normalize();
}

double Jacobian_sub_chain_solver::solve(const Eigen::Vector3d& root, const Eigen::Vector3d& target,
                                        double distance_tolerance, double update_tolerance, int max_iterations) {
    double distance = 0.0;
    iterations_ = 0;
    for (int iteration = 0; iteration < max_iterations; ++iteration) {
        ++iterations_;
        const Eigen::Vector3d end = forward(root);
        distance = (end - target).norm();
        if (distance < distance_tolerance) break;
        linearize(end, target);
        jacobian_.Invert();
        if (jacobian_.AngleUpdateNorm() < update_tolerance) break;
        for (int s = 0; s < segment_count_; ++s) {
            turn(s, Eigen::Vector3d(jacobian_.AngleUpdate(3 * s), jacobian_.AngleUpdate(3 * s + 1),
                                    jacobian_.AngleUpdate(3 * s + 2)));
        }
    }
    forward(root);
    return distance;
}

void Jacobian_sub_chain_solver::results(std::vector<Jacobian_sub_chain_result>& out) const {
    out.resize(static_cast<std::size_t>(segment_count_));
    for (int s = 0; s < segment_count_; ++s) out[s] = {segments_[s].position, segments_[s].world_rotation};
}

double solve_jacobian_sub_chain(const std::vector<Jacobian_frame>& frames, const Eigen::Vector3d& root,
                                const Eigen::Vector3d& target, double distance_tolerance, double update_tolerance,
                                std::vector<Jacobian_sub_chain_result>& results, int max_iterations) {
    if (frames.empty()) {
        results.clear();
        return 0.0;
    }
    Jacobian_sub_chain_solver solver;
    solver.set_frames(frames);
    const double distance = solver.solve(root, target, distance_tolerance, update_tolerance, max_iterations);
    solver.results(results);
    return distance;
}

}  // namespace rig_engine::common
