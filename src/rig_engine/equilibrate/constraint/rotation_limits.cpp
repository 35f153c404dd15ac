#include "rig_engine/equilibrate/constraint/rotation_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/constraint/kind_support.h"
#include "rig_engine/equilibrate/linearized_relaxation.h"

namespace rig_engine::articulated_skeleton::system_types {

using namespace kind_support;

namespace rotation_limits {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTurn = 2.0 * kPi;

Eigen::Quaterniond about(const Eigen::Vector3d& axis, double angle) {
    const double s = std::sin(angle / 2.0);
    return Eigen::Quaterniond(std::cos(angle / 2.0), axis.x() * s, axis.y() * s, axis.z() * s);
}

// The IEEE remainder by 2π; an angle already in [−π, π] (as atan2 gives) is its own remainder.
// Within (π, 4π] one turn less is exact (Sterbenz) and is the remainder when it lies strictly
// inside (−π, π); the library handles ties and the rest.
double reduce(double angle) {
    if (std::abs(angle) <= kPi) return angle;
    if (angle > kPi && angle <= 2.0 * kTurn) {
        const double r = angle - kTurn;
        if (r < kPi) return r;
    } else if (angle < -kPi && angle >= -2.0 * kTurn) {
        const double r = angle + kTurn;
        if (r > -kPi) return r;
    }
    return std::remainder(angle, kTurn);
}

bool usable(const Eigen::Quaterniond& q) {
    const double n = q.squaredNorm();
    return n > 0.0 && std::isfinite(n);
}

}  // namespace

Eigen::Vector3d euler_zyx(const Eigen::Matrix3d& m) {
    const double alpha = std::atan2(m(1, 0), m(0, 0));
    const double beta = std::atan2(-m(2, 0), std::hypot(m(2, 1), m(2, 2)));
    // sin and cos of atan2(y, x) are y and x over their length; the library only when that is 0.
    const double h = std::sqrt(m(1, 0) * m(1, 0) + m(0, 0) * m(0, 0));
    const bool ratio = h > 0.0 && h < std::numeric_limits<double>::infinity();
    const double s = ratio ? m(1, 0) / h : std::sin(alpha);
    const double c = ratio ? m(0, 0) / h : std::cos(alpha);
    const double gamma = std::atan2(s * m(0, 2) - c * m(1, 2), c * m(1, 1) - s * m(0, 1));
    return {alpha, beta, gamma};
}

double project_angle(double theta, double lo, double hi) {
    if (hi - lo >= kTurn) return theta;
    if (hi <= lo) return lo;
    // The signed shortest turns from θ to each bound.
    const double I = reduce(lo - theta);
    const double J = reduce(hi - theta);
    if (I < J) return I > 0.0 ? theta + I : theta + std::min(J, 0.0);
    // The interval seen across the wrap: outside it when the turn to lo is up and to hi down.
    if (I > 0.0 && J < 0.0) return std::abs(J) < std::abs(I) ? theta + J : theta + I;
    return theta;
}

Projection solve_angular_constraint_euler(const Eigen::Quaterniond& a, const Eigen::Quaterniond& b,
                                          const Eigen::Quaterniond& parent_offset,
                                          const Eigen::Quaterniond& child_offset, const Eigen::Vector3d& min_angles,
                                          const Eigen::Vector3d& max_angles, Euler_angles_order) {
    const Eigen::Quaterniond N = normalised(inverse(parent_offset) * inverse(a) * b * child_offset);
    Eigen::Vector3d angles = euler_zyx(N.toRotationMatrix());
    for (int i = 0; i < 3; ++i) angles[i] = reduce(angles[i]);
    const Eigen::Vector3d second(reduce(angles[0] + kPi), reduce(kPi - angles[1]), reduce(angles[2] + kPi));
    if (second.cwiseAbs().sum() < angles.cwiseAbs().sum()) angles = second;
    // angles holds (about z, about y, about x); the limits are ordered x, y, z.
    const double alpha = project_angle(angles[0], min_angles[2], max_angles[2]);
    const double beta = project_angle(angles[1], min_angles[1], max_angles[1]);
    const double gamma = project_angle(angles[2], min_angles[0], max_angles[0]);
    // Within every limit the projected rotation is N itself, and so the correction is the identity
    // (to rounding) whenever the four rotations can be inverted.
    if (alpha == angles[0] && beta == angles[1] && gamma == angles[2] && usable(a) && usable(b) &&
        usable(parent_offset) && usable(child_offset)) {
        return {};
    }
    const Eigen::Quaterniond C =
        normalised(about(Eigen::Vector3d::UnitZ(), alpha) * about(Eigen::Vector3d::UnitY(), beta) *
                   about(Eigen::Vector3d::UnitX(), gamma));
    const Eigen::Quaterniond target = a * parent_offset * C * inverse(child_offset);
    Projection result;
    result.correction = normalised(target * inverse(b));
    const Eigen::Quaterniond difference = C * inverse(N);
    const double n = difference.vec().norm();
    result.violation = n == 0.0 ? 0.0 : std::abs(2.0 * std::atan2(n, std::abs(difference.w())));
    return result;
}

}  // namespace rotation_limits

namespace {

// Adds the angular Jacobians of one frame G (sign sigma, rows in the space of M) for the points
// of G listed in points.
void add_frame_terms(const System& system, const Frame& G, double sigma, const Eigen::Matrix3d& M,
                     std::span<const int> points, std::array<Eigen::Matrix3d, 6>& J) {
    const std::array<int, 3> framePoints{G.origin, G.axis_point, G.third_point};
    if (std::none_of(framePoints.begin(), framePoints.end(), [&](int p) { return find_point_index(points, p) >= 0; })) {
        return;
    }
    const auto derivatives = frame_derivatives(G, system, points);
    const Eigen::Matrix3d& R = derivatives.rotation;
    for (std::size_t k = 0; k < 3; ++k) {
        if (!derivatives.flags[k]) continue;
        const int position = find_point_index(points, framePoints[k]);
        // ω = ½ Σ axis × ∂axis: the angular velocity of the frame per unit move of the point.
        Eigen::Matrix3d W = Eigen::Matrix3d::Zero();
        for (int axis = 0; axis < 3; ++axis) {
            const Eigen::Vector3d e = R.col(axis);
            Eigen::Matrix3d cross;
            cross << 0, -e.z(), e.y(), e.z(), 0, -e.x(), -e.y(), e.x(), 0;
            W += cross * derivatives.axes[static_cast<std::size_t>(axis)][k];
        }
        J[static_cast<std::size_t>(position)] += sigma * M * (0.5 * W);
    }
}

void add_side_terms(const System& system, Index<Frame> side, Index<Frame> space, double s, std::span<const int> points,
                    std::array<Eigen::Matrix3d, 6>& J) {
    const Eigen::Matrix3d M = get_coord_system(system, space).rotation.toRotationMatrix().transpose();
    add_frame_terms(system, frame(system.constraints, side), s, M, points, J);
    if (space.value >= 0) add_frame_terms(system, frame(system.constraints, space), -s, M, points, J);
}

// The remembered correction of a rotation limit during a relaxation: a constraint whose four
// frames have not moved since it was last measured is not measured again.
class Remembered_correction {
public:
    Remembered_correction(const System& system, const Rotation_limits_constraint& constraint) {
        Relaxation_memo& memo = system.memo;
        const auto& all = system.constraints.rotation_limits_constraints;
        const std::less<const Rotation_limits_constraint*> before;
        if (!memo.active || before(&constraint, all.data()) || !before(&constraint, all.data() + all.size())) return;
        entry_ = &memo.rotation_limits[static_cast<std::size_t>(&constraint - all.data())];
        versions_ = {frame_transform_version(system, constraint.parent_frame),
                     frame_transform_version(system, constraint.child_frame),
                     frame_transform_version(system, constraint.parent_space_frame),
                     frame_transform_version(system, constraint.child_space_frame)};
    }

    // The correction measured from the same transforms, if any.
    const Eigen::Quaterniond* find() const {
        if (entry_ == nullptr || !entry_->valid) return nullptr;
        for (std::size_t i = 0; i < versions_.size(); ++i) {
            if (entry_->versions[i] != versions_[i]) return nullptr;
        }
        return &entry_->correction;
    }

    // Remembers q unless a frame is degenerate; returns q.
    Eigen::Quaterniond keep(const Eigen::Quaterniond& q) {
        if (entry_ == nullptr) return q;
        entry_->valid = std::find(versions_.begin(), versions_.end(), std::uint64_t{0}) == versions_.end();
        entry_->versions = versions_;
        entry_->correction = q;
        return q;
    }

private:
    Relaxation_memo::Projection_entry* entry_ = nullptr;
    std::array<std::uint64_t, 4> versions_{};
};

}  // namespace

std::optional<int> Rotation_limits_constraint::find_chain_index(const Constraint_system& system,
                                                                Index<Rotation_limits_constraint> index) {
    return frame_pair_chain_index(system, get(system, index));
}

Rotation_limits_constraint::Binding Rotation_limits_constraint::make_binding(
    const Constraint_system& system, const Rotation_limits_constraint& constraint, const Movable& movable) {
    Binding binding;
    binding.affects_parent = constraint.affects_parent && constraint.parent_frame.value >= 0;
    binding.affects_child = constraint.affects_child;
    const auto add = [&](Index<Frame> f) {
        for (int p : movable_frame_points(frame(system, f), movable)) {
            if (find_point_index(as_span(binding.pair_points), p) < 0) binding.pair_points.push_back(p);
        }
    };
    if (binding.affects_parent) add(constraint.parent_frame);
    if (binding.affects_child) add(constraint.child_frame);
    return binding;
}

void Rotation_limits_constraint::solve_linearized(System& system, const Rotation_limits_constraint& constraint,
                                                  const Binding& binding, const Equilibrate_settings& settings) {
    Remembered_correction remembered(system, constraint);
    const Eigen::Quaterniond* known = remembered.find();
    Eigen::Quaterniond q = normalised(known != nullptr ? *known : remembered.keep([&] {
        const Frame_transform P = frame_or_world_to_transform(system, constraint.parent_frame);
        const Frame_transform C = frame_to_transform(frame(system.constraints, constraint.child_frame), system);
        const Eigen::Quaterniond a =
            world_rotation_to_space(P.rotation, get_coord_system(system, constraint.parent_space_frame));
        const Eigen::Quaterniond b =
            world_rotation_to_space(C.rotation, get_coord_system(system, constraint.child_space_frame));
        return rotation_limits::solve_angular_constraint_euler(a, b, constraint.rotation_offset,
                                                               constraint.child_rotation_offset, constraint.min_angles,
                                                               constraint.max_angles)
            .correction;
    }()));
    if (q.w() < 0.0) q.coeffs() = -q.coeffs();
    const double n = q.vec().norm();
    const Eigen::Vector3d e =
        n == 0.0 ? Eigen::Vector3d::Zero() : Eigen::Vector3d(q.vec() / n * (2.0 * std::atan2(n, std::abs(q.w()))));
    if (e.norm() <= settings.local_rotation_error) return;
    std::array<Eigen::Matrix3d, 6> J;
    J.fill(Eigen::Matrix3d::Zero());
    if (binding.affects_parent) {
        add_side_terms(system, constraint.parent_frame, constraint.parent_space_frame, 1.0,
                       as_span(binding.pair_points), J);
    }
    if (binding.affects_child) {
        add_side_terms(system, constraint.child_frame, constraint.child_space_frame, -1.0, as_span(binding.pair_points),
                       J);
    }
    solve_linearized_relaxed<3, 6>(system, as_span(binding.pair_points), e, J, settings.compliance,
                                   std::max(settings.max_linearized_constraint_correction, 0.0));
}

Error Rotation_limits_constraint::evaluate_error(const System& system, const Rotation_limits_constraint& constraint,
                                                 const Binding& binding, Error_evaluation_mode mode) {
    if (mode != Error_evaluation_mode::all && binding.pair_points.empty()) return {0.0, 0.0};
    const auto& offset = constraint.rotation_offset;
    const bool offsetUsable = offset.coeffs().allFinite() && offset.squaredNorm() != 0.0;
    // A remembered correction came from non-degenerate frames, whose transforms are the solve's.
    Remembered_correction remembered(system, constraint);
    if (const Eigen::Quaterniond* known = remembered.find(); known != nullptr && offsetUsable) {
        return {0.0, safe(rotation_error(*known, Eigen::Quaterniond::Identity()))};
    }
    const auto pair = error_frame_pair(system, constraint.parent_frame, constraint.child_frame,
                                       constraint.parent_space_frame, constraint.child_space_frame);
    if (!pair || !offsetUsable) return {0.0, kInfinity};
    const Eigen::Quaterniond q = remembered.keep([&] {
        const Eigen::Quaterniond a = world_rotation_to_space(pair->parent.rotation, pair->parent_space);
        const Eigen::Quaterniond b = world_rotation_to_space(pair->child.rotation, pair->child_space);
        return rotation_limits::solve_angular_constraint_euler(a, b, constraint.rotation_offset,
                                                               constraint.child_rotation_offset, constraint.min_angles,
                                                               constraint.max_angles)
            .correction;
    }());
    return {0.0, safe(rotation_error(q, Eigen::Quaterniond::Identity()))};
}

}  // namespace rig_engine::articulated_skeleton::system_types
