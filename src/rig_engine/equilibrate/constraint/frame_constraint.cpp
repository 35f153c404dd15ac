#include <algorithm>
#include <cmath>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/constraint/kind_support.h"

namespace rig_engine::articulated_skeleton::system_types {

using namespace kind_support;

std::optional<int> Frame::find_chain_index(const Constraint_system& system, Index<Frame> index) {
    for (std::size_t c = 0; c < system.chains.size(); ++c) {
        const auto& frames = system.chains[c].frames;
        if (std::find(frames.begin(), frames.end(), index.value) != frames.end()) return static_cast<int>(c);
    }
    return std::nullopt;
}

Frame::Binding Frame::make_binding(const Constraint_system&, const Frame& frame, const Movable& movable) {
    const auto isMovable = [&](int p) { return static_cast<bool>(movable[static_cast<std::size_t>(p)]); };
    Binding binding;
    if (isMovable(frame.origin)) binding.length_points.push_back(frame.origin);
    if (isMovable(frame.axis_point) && frame.axis_point != frame.origin)
        binding.length_points.push_back(frame.axis_point);
    binding.frame_points = movable_frame_points(frame, movable);
    if (isMovable(frame.third_point)) binding.third_points.push_back(frame.third_point);
    return binding;
}

void Frame::solve_linearized(System& system, const Frame& frame, const Binding& binding,
                             const Equilibrate_settings& settings) {
    const double tolerance = settings.local_translation_error;
    const double compliance = settings.compliance;
    if (!binding.length_points.empty()) {
        const Eigen::Vector3d d = point(system, frame.axis_point) - point(system, frame.origin);
        const double L = d.norm();
        const double C = L - frame.length;
        if (!(std::abs(C) <= tolerance)) {
            const Eigen::Vector3d Z = L * L > 0.0 ? Eigen::Vector3d(d / L) : d;
            scalar_step(system, as_span(binding.length_points), C, compliance,
                        [&](int p) -> Eigen::Vector3d { return p == frame.origin ? Eigen::Vector3d(-Z) : Z; });
        }
    }
    if (binding.third_points.empty()) return;

    struct Measure {
        double L, a, u, axial, radial;
        Eigen::Vector3d Z, b, r;
    };
    const auto measure = [&] {
        Measure m;
        const Eigen::Vector3d d = point(system, frame.axis_point) - point(system, frame.origin);
        m.L = d.norm();
        m.Z = d / m.L;
        m.b = point(system, frame.third_point) - point(system, frame.origin);
        m.a = m.b.dot(m.Z);
        m.axial = m.a - frame.third_offset;
        m.r = m.b - m.Z * m.a;
        m.u = m.r.norm();
        m.radial = m.u - frame.third_radius;
        return m;
    };
    Measure m = measure();
    if (std::abs(m.axial) < tolerance && std::abs(m.radial) < tolerance) return;
    if (std::abs(m.axial) >= tolerance) {
        const Eigen::Vector3d h = (m.b - m.Z * m.Z.dot(m.b)) / m.L;
        scalar_step(system, as_span(binding.third_points), m.axial, compliance, [&](int p) -> Eigen::Vector3d {
            if (p == frame.third_point) return m.Z;
            if (p == frame.axis_point) return h;
            return -m.Z - h;
        });
        m = measure();
        if (std::abs(m.radial) < tolerance) return;
    }
    Eigen::Vector3d R;
    if (m.u > 1e-8) {
        R = m.r / m.u;
    } else {
        // On the bone line: push out along an axis not close to the bone.
        const Eigen::Vector3d e = std::abs(m.Z.x()) < 0.9 ? Eigen::Vector3d::UnitX() : Eigen::Vector3d::UnitY();
        R = e - m.Z * m.Z.dot(e);
        if (R.squaredNorm() > 0.0) R.normalize();
    }
    const Eigen::Vector3d E = -(m.a / m.L) * (R - m.Z * m.Z.dot(R));
    scalar_step(system, as_span(binding.third_points), m.radial, compliance, [&](int p) -> Eigen::Vector3d {
        if (p == frame.third_point) return R;
        if (p == frame.axis_point) return E;
        return -R - E;
    });
}

Error Frame::evaluate_error(const System& system, const Frame& frame, const Binding& binding,
                            Error_evaluation_mode mode) {
    const bool measured = mode != Error_evaluation_mode::all;
    const bool skipLength = measured && binding.length_points.empty();
    const bool skipThird = measured && binding.third_points.empty();
    if (skipLength && skipThird) return {0.0, 0.0};
    const Eigen::Vector3d& origin = point(system, frame.origin);
    const Eigen::Vector3d& axis = point(system, frame.axis_point);
    const Eigen::Vector3d& third = point(system, frame.third_point);
    if (!origin.allFinite() || !axis.allFinite() || !third.allFinite()) return {kInfinity, 0.0};
    const double L = (axis - origin).norm();
    const double lengthError = skipLength ? 0.0 : safe(std::abs(L - frame.length));
    if (L == 0.0) return {kInfinity, 0.0};
    if (skipThird) return {lengthError, 0.0};
    const Eigen::Vector3d Z = (axis - origin) / L;
    const Eigen::Vector3d b = third - origin;
    const double a = b.dot(Z);
    const double axial = safe(std::abs(a - frame.third_offset));
    const double radial = safe(std::abs((b - Z * a).norm() - frame.third_radius));
    return {std::max({lengthError, axial, radial}), 0.0};
}

}  // namespace rig_engine::articulated_skeleton::system_types
