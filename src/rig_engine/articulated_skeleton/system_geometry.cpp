#include "rig_engine/articulated_skeleton/system_geometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace rig_engine::articulated_skeleton::system_types {

namespace {

constexpr double kFrameTolerance = 1e-6;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

const Eigen::Vector3d& at(const std::vector<Eigen::Vector3d>& points, int index) {
    return points[static_cast<std::size_t>(index)];
}

std::optional<Frame_transform> tryFrame(const std::vector<Eigen::Vector3d>& points, const Frame& frame) {
    return math::relax::tryFrameToTransform(at(points, frame.origin), at(points, frame.axis_point),
                                            at(points, frame.third_point), kFrameTolerance);
}

// Bit for bit (NaN payloads and signed zeros included), without a library call.
bool sameBits(const Eigen::Vector3d& a, const Eigen::Vector3d& b) {
    std::uint64_t x = 0;
    for (int i = 0; i < 3; ++i) x |= std::bit_cast<std::uint64_t>(a[i]) ^ std::bit_cast<std::uint64_t>(b[i]);
    return x == 0;
}

// The frame's remembered entry, brought up to date with the current points; none when no scope is
// active or the frame is not one of the system's (a copy).
const Relaxation_memo::Frame_entry* remembered(const System& system, const Frame& frame) {
    Relaxation_memo& memo = system.memo;
    if (!memo.active) return nullptr;
    const auto& frames = system.constraints.frames;
    const std::less<const Frame*> before;
    if (before(&frame, frames.data()) || !before(&frame, frames.data() + frames.size())) return nullptr;
    auto& entry = memo.frames[static_cast<std::size_t>(&frame - frames.data())];
    const Eigen::Vector3d& origin = at(system.points, frame.origin);
    const Eigen::Vector3d& axis = at(system.points, frame.axis_point);
    const Eigen::Vector3d& third = at(system.points, frame.third_point);
    if (entry.version != 0 && sameBits(entry.points[0], origin) && sameBits(entry.points[1], axis) &&
        sameBits(entry.points[2], third)) {
        return &entry;
    }
    const auto transform = math::relax::tryFrameToTransform(origin, axis, third, kFrameTolerance);
    entry.points = {origin, axis, third};
    entry.degenerate = !transform;
    if (transform) entry.rotation = transform->rotation;
    entry.version = memo.next_version++;
    return &entry;
}

// tryFrame of points, through the memo when one is active.
std::optional<Frame_transform> currentFrame(const System& system, const Frame& frame) {
    if (const auto* entry = remembered(system, frame)) {
        if (entry->degenerate) return std::nullopt;
        return Frame_transform{entry->points[0], entry->rotation};
    }
    return tryFrame(system.points, frame);
}

const Frame& frameAt(const System& system, Index<Frame> index) {
    return system.constraints.frames[static_cast<std::size_t>(index.value)];
}

Eigen::Matrix3d cross_matrix(const Eigen::Vector3d& v) {
    Eigen::Matrix3d m;
    m << 0, -v.z(), v.y(), v.z(), 0, -v.x(), -v.y(), v.x(), 0;
    return m;
}

// The rotation of v by q taken as unit: v + 2w(u × v) + 2u × (u × v).
Eigen::Vector3d rotate(const Eigen::Quaterniond& q, const Eigen::Vector3d& v) {
    const Eigen::Vector3d u = q.vec();
    const Eigen::Vector3d uv = u.cross(v);
    return v + 2.0 * q.w() * uv + 2.0 * u.cross(uv);
}

}  // namespace

void Constraint_dependencies::append(Index<Point_index_tag> point) {
    if (std::find(points_.begin(), points_.end(), point.value) == points_.end()) points_.push_back(point.value);
}

void Constraint_dependencies::append(const Frame& frame) {
    append(Index<Point_index_tag>{frame.origin});
    append(Index<Point_index_tag>{frame.axis_point});
    append(Index<Point_index_tag>{frame.third_point});
}

std::optional<int> find_chain_index(const Constraint_system& system, const Constraint_dependencies& dependencies) {
    const auto& points = dependencies.points();
    if (points.empty()) return std::nullopt;
    for (std::size_t c = 0; c < system.chains.size(); ++c) {
        const Chain& chain = system.chains[c];
        const auto inChain = [&](int point) {
            if (point == chain.start_point || point == chain.end_point) return true;
            return std::any_of(chain.frames.begin(), chain.frames.end(), [&](int f) {
                const Frame& frame = system.frames[static_cast<std::size_t>(f)];
                return point == frame.origin || point == frame.axis_point || point == frame.third_point;
            });
        };
        if (std::all_of(points.begin(), points.end(), inChain)) return static_cast<int>(c);
    }
    return std::nullopt;
}

int find_point_index(std::span<const int> points, int point) {
    const auto found = std::find(points.begin(), points.end(), point);
    return found == points.end() ? -1 : static_cast<int>(found - points.begin());
}

Frame_transform frame_to_transform(const Frame& frame, const System& system) {
    if (const auto* entry = remembered(system, frame); entry && !entry->degenerate) {
        return Frame_transform{entry->points[0], entry->rotation};
    }
    return math::relax::frameToTransform<double>(at(system.points, frame.origin), at(system.points, frame.axis_point),
                                                 at(system.points, frame.third_point));
}

std::optional<Frame_transform> frame_transform(const System& system, const Frame& frame) {
    return currentFrame(system, frame);
}

Relaxation_memo_scope::Relaxation_memo_scope(const System& system) {
    Relaxation_memo& memo = system.memo;
    if (memo.active) return;
    memo_ = &memo;
    memo.frames.resize(system.constraints.frames.size());
    for (auto& entry : memo.frames) entry.version = 0;
    memo.rotation_limits.resize(system.constraints.rotation_limits_constraints.size());
    for (auto& entry : memo.rotation_limits) entry.valid = false;
    memo.next_version = 1;
    memo.active = true;
}

Relaxation_memo_scope::~Relaxation_memo_scope() {
    if (memo_ != nullptr) memo_->active = false;
}

std::uint64_t frame_transform_version(const System& system, Index<Frame> frame) {
    if (frame.value < 0) return Relaxation_memo::kWorld;
    const auto* entry = remembered(system, frameAt(system, frame));
    return entry == nullptr || entry->degenerate ? 0 : entry->version;
}

std::optional<Frame_transform> cached_frame_transform(const System& system, const Frame& frame) {
    return tryFrame(system.cached_points, frame);
}

Frame_transform frame_or_world_to_transform(const System& system, Index<Frame> frame) {
    if (frame.value < 0) return Frame_transform{};
    return frame_to_transform(frameAt(system, frame), system);
}

Frame_transform get_coord_system(const System& system, Index<Frame> frame) {
    return frame_or_world_to_transform(system, frame);
}

std::optional<Frame_pair_transforms> error_frame_pair(const System& system, Index<Frame> parent, Index<Frame> child,
                                                      Index<Frame> parent_space, Index<Frame> child_space) {
    if (child.value < 0) return std::nullopt;
    Frame_pair_transforms result;
    const auto fill = [&](Index<Frame> index, Frame_transform& slot) {
        if (index.value < 0) return true;
        const auto transform = currentFrame(system, frameAt(system, index));
        if (!transform) return false;
        slot = *transform;
        return true;
    };
    if (!fill(parent, result.parent) || !fill(child, result.child) || !fill(parent_space, result.parent_space) ||
        !fill(child_space, result.child_space)) {
        return std::nullopt;
    }
    return result;
}

Eigen::Quaterniond world_rotation_to_space(const Eigen::Quaterniond& q, const Frame_transform& space) {
    const Eigen::Quaterniond& s = space.rotation;
    const double n = s.squaredNorm();
    // Dividing by a norm of exactly 1 (the world's, and most frames') changes no bit.
    const Eigen::Quaterniond inverse = n == 1.0  ? Eigen::Quaterniond(s.w(), -s.x(), -s.y(), -s.z())
                                       : n > 0.0 ? Eigen::Quaterniond(s.w() / n, -s.x() / n, -s.y() / n, -s.z() / n)
                                                 : Eigen::Quaterniond(0, 0, 0, 0);
    Eigen::Quaterniond result = inverse * q;
    const double r = result.squaredNorm();
    if (r > 0.0) result.coeffs() /= std::sqrt(r);
    return result;
}

void apply_transform_to_frame(System& system, const Frame& frame, const Frame_transform& delta,
                              std::span<const int> points) {
    const Eigen::Vector3d origin = at(system.points, frame.origin);
    for (int point : points) {
        auto& p = system.points[static_cast<std::size_t>(point)];
        p = origin + delta.translation + rotate(delta.rotation, p - origin);
    }
    for (int point : {frame.origin, frame.axis_point, frame.third_point}) {
        system.cached_points[static_cast<std::size_t>(point)] = at(system.points, point);
    }
}

double rotation_error(const Eigen::Quaterniond& a, const Eigen::Quaterniond& b) {
    const double na = a.squaredNorm();
    const double nb = b.squaredNorm();
    if (!a.coeffs().allFinite() || !b.coeffs().allFinite() || !std::isfinite(na) || !std::isfinite(nb) || na == 0.0 ||
        nb == 0.0) {
        return kInfinity;
    }
    const Eigen::Quaterniond r = a.normalized().conjugate() * b.normalized();
    return 2.0 * std::atan2(r.vec().norm(), std::abs(r.w()));
}

Frame_derivatives frame_derivatives(const Eigen::Vector3d& p0, const Eigen::Vector3d& p1, const Eigen::Vector3d& p2,
                                    const std::array<bool, 3>& flags) {
    Frame_derivatives result;
    result.flags = flags;
    for (auto& axis : result.axes) axis.fill(Eigen::Matrix3d::Zero());
    const Eigen::Matrix3d I = Eigen::Matrix3d::Identity();
    const Eigen::Vector3d d = p1 - p0;
    const double L = d.norm();
    const Eigen::Vector3d Z = d / L;
    const Eigen::Vector3d w = p2 - p0;
    const Eigen::Vector3d v = w - Z * Z.dot(w);
    const double vn = v.norm();
    const Eigen::Vector3d X = v / vn;
    const Eigen::Vector3d Y = Z.cross(X);
    result.rotation.col(0) = X;
    result.rotation.col(1) = Y;
    result.rotation.col(2) = Z;

    const Eigen::Matrix3d projectZ = I - Z * Z.transpose();
    const Eigen::Matrix3d projectX = (I - X * X.transpose()) / vn;
    const Eigen::Matrix3d dZdp1 = projectZ / L;
    // ∂v/∂Z: v = w − Z(Z·w).
    const Eigen::Matrix3d dvdZ = -(Z * w.transpose() + Z.dot(w) * I);
    const std::array<Eigen::Matrix3d, 3> dZ{-dZdp1, dZdp1, Eigen::Matrix3d::Zero()};
    const std::array<Eigen::Matrix3d, 3> dv{-projectZ + dvdZ * dZ[0], dvdZ * dZ[1], projectZ};
    const Eigen::Matrix3d crossX = cross_matrix(X);
    const Eigen::Matrix3d crossZ = cross_matrix(Z);
    for (std::size_t k = 0; k < 3; ++k) {
        if (!flags[k]) continue;
        const Eigen::Matrix3d dX = projectX * dv[k];
        result.axes[0][k] = dX;
        result.axes[1][k] = -crossX * dZ[k] + crossZ * dX;
        result.axes[2][k] = dZ[k];
    }
    return result;
}

Frame_derivatives frame_derivatives(const Frame& frame, const System& system, std::span<const int> points) {
    const std::array<bool, 3> flags{find_point_index(points, frame.origin) >= 0,
                                    find_point_index(points, frame.axis_point) >= 0,
                                    find_point_index(points, frame.third_point) >= 0};
    return frame_derivatives(at(system.points, frame.origin), at(system.points, frame.axis_point),
                             at(system.points, frame.third_point), flags);
}

template <int N>
std::array<Eigen::Matrix3d, N> frame_point_jacobian(const System& system, const Frame& frame,
                                                    const Eigen::Vector3d& local, std::span<const int> points) {
    std::array<Eigen::Matrix3d, N> result;
    result.fill(Eigen::Matrix3d::Zero());
    const auto derivatives = frame_derivatives(frame, system, points);
    const std::array<int, 3> framePoints{frame.origin, frame.axis_point, frame.third_point};
    const std::size_t count = std::min<std::size_t>(points.size(), N);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < 3; ++k) {
            if (points[i] != framePoints[k]) continue;
            result[i] += local.x() * derivatives.axes[0][k] + local.y() * derivatives.axes[1][k] +
                         local.z() * derivatives.axes[2][k];
            if (k == 0) result[i] += Eigen::Matrix3d::Identity();
        }
    }
    return result;
}

template std::array<Eigen::Matrix3d, 3> frame_point_jacobian<3>(const System&, const Frame&, const Eigen::Vector3d&,
                                                                std::span<const int>);
template std::array<Eigen::Matrix3d, 4> frame_point_jacobian<4>(const System&, const Frame&, const Eigen::Vector3d&,
                                                                std::span<const int>);

Eigen::Vector3d solve_additional(System& system, const Frame& frame, const Frame::Binding& binding) {
    if (binding.third_points.empty()) return Eigen::Vector3d::Zero();
    const Eigen::Vector3d origin = at(system.points, frame.origin);
    Eigen::Vector3d Z = at(system.points, frame.axis_point) - origin;
    if (Z.squaredNorm() > 0.0) Z.normalize();
    const Eigen::Vector3d b = at(system.points, frame.third_point) - origin;
    const double o = b.dot(Z);
    const Eigen::Vector3d r = b - Z * o;
    const double rn = r.norm();
    const Eigen::Vector3d radial = rn > 1e-6 ? Eigen::Vector3d(r / rn) : Eigen::Vector3d::Zero();
    auto& third = system.points[static_cast<std::size_t>(frame.third_point)];
    third = origin + Z * frame.third_offset + radial * frame.third_radius;
    return third;
}

Point_list<3> movable_frame_points(const Frame& frame, const Movable& movable) {
    Point_list<3> result;
    for (int point : {frame.origin, frame.axis_point, frame.third_point}) {
        if (movable[static_cast<std::size_t>(point)] &&
            std::find(result.begin(), result.end(), point) == result.end()) {
            result.push_back(point);
        }
    }
    return result;
}

}  // namespace rig_engine::articulated_skeleton::system_types
