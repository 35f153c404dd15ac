#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/relax/frame_transform.h"
#include "rig_engine/articulated_skeleton/system_types.h"

// The geometric operations the constraint kinds share. Double precision, scene units, radians.
namespace rig_engine::articulated_skeleton::system_types {

using Frame_transform = math::relax::FrameTransform<double>;

// The first chain all of whose points pass (each a start or end point or a point of one of the
// chain's frames); none for no dependencies or no passing chain.
std::optional<int> find_chain_index(const Constraint_system& system, const Constraint_dependencies& dependencies);

// Position of point in points, or −1.
int find_point_index(std::span<const int> points, int point);

// The frame's transform from points; throws common::ZvkException "Failed to create frame
// transform" when degenerate.
Frame_transform frame_to_transform(const Frame& frame, const System& system);
// The same, empty when degenerate (tolerance 1e-6).
std::optional<Frame_transform> frame_transform(const System& system, const Frame& frame);
// The same from cached_points.
std::optional<Frame_transform> cached_frame_transform(const System& system, const Frame& frame);
// The identity for a negative index, else frame_to_transform (throws when degenerate).
Frame_transform frame_or_world_to_transform(const System& system, Index<Frame> frame);
Frame_transform get_coord_system(const System& system, Index<Frame> frame);

// Makes the transform operations above remember each frame's transform for as long as the
// scope lives (one relaxation call); a scope inside another does nothing.
class Relaxation_memo_scope {
public:
    explicit Relaxation_memo_scope(const System& system);
    ~Relaxation_memo_scope();
    Relaxation_memo_scope(const Relaxation_memo_scope&) = delete;
    Relaxation_memo_scope& operator=(const Relaxation_memo_scope&) = delete;

private:
    Relaxation_memo* memo_ = nullptr;
};

// Names the positions the frame's transform now comes from: equal numbers, equal transforms.
// Relaxation_memo::kWorld for a negative index; 0 when nothing is remembered (no scope, or a
// degenerate frame).
std::uint64_t frame_transform_version(const System& system, Index<Frame> frame);

// Four transforms in argument order.
struct Frame_pair_transforms {
    Frame_transform parent;
    Frame_transform child;
    Frame_transform parent_space;
    Frame_transform child_space;
};

// Negative parent or space frames give the identity, a negative child nothing; empty when any
// named frame is degenerate.
std::optional<Frame_pair_transforms> error_frame_pair(const System& system, Index<Frame> parent, Index<Frame> child,
                                                      Index<Frame> parent_space, Index<Frame> child_space);

// The rotation q expressed in the space of space, normalised (zero for a zero space rotation).
Eigen::Quaterniond world_rotation_to_space(const Eigen::Quaterniond& q, const Frame_transform& space);

// Moves the listed points rigidly about the frame origin (rotation first, then translation) and
// refreshes the cached positions of the frame's three points.
void apply_transform_to_frame(System& system, const Frame& frame, const Frame_transform& delta,
                              std::span<const int> points);

// The angle (radians, [0, π]) between two rotations; +infinity for non-finite or zero input.
double rotation_error(const Eigen::Quaterniond& a, const Eigen::Quaterniond& b);

// A frame's axes and their exact derivatives with respect to its three points.
struct Frame_derivatives {
    // Columns X, Y, Z.
    Eigen::Matrix3d rotation = Eigen::Matrix3d::Identity();
    // Which points (origin, axis point, third point) have derivatives.
    std::array<bool, 3> flags{};
    // [axis X, Y, Z][point origin, axis point, third point]: ∂axis/∂point; zero where not flagged.
    std::array<std::array<Eigen::Matrix3d, 3>, 3> axes;
};

Frame_derivatives frame_derivatives(const Eigen::Vector3d& p0, const Eigen::Vector3d& p1, const Eigen::Vector3d& p2,
                                    const std::array<bool, 3>& flags);
// Flags the frame's points that occur in points.
Frame_derivatives frame_derivatives(const Frame& frame, const System& system, std::span<const int> points);

// Entry i: ∂(world position of local on the frame)/∂(point points[i]); zero for points not of the
// frame and beyond the span.
template <int N>
std::array<Eigen::Matrix3d, N> frame_point_jacobian(const System& system, const Frame& frame,
                                                    const Eigen::Vector3d& local, std::span<const int> points);

extern template std::array<Eigen::Matrix3d, 3> frame_point_jacobian<3>(const System&, const Frame&,
                                                                       const Eigen::Vector3d&, std::span<const int>);
extern template std::array<Eigen::Matrix3d, 4> frame_point_jacobian<4>(const System&, const Frame&,
                                                                       const Eigen::Vector3d&, std::span<const int>);

// Re-places the frame's third point at its rest offset and radius when it is movable; returns
// its new position (zero when not movable). cached_points is not updated.
Eigen::Vector3d solve_additional(System& system, const Frame& frame, const Frame::Binding& binding);

// The frame's movable points (origin, axis point, third point in that order, without duplicates).
Point_list<3> movable_frame_points(const Frame& frame, const Movable& movable);

}  // namespace rig_engine::articulated_skeleton::system_types
