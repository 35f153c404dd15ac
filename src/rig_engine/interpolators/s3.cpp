#include "rig_engine/interpolators/s3.h"

#include <algorithm>
#include <cmath>

#include "rig_engine/interpolators/geodesic_detail.h"

namespace rig_engine::interpolators {

namespace {
// The tangent at p towards q, of length the angle between them; c is p·q clamped.
Eigen::Vector4f towards(const Eigen::Vector4f& p, const Eigen::Vector4f& q, float c) {
    return (q - c * p) / detail::sinc(std::acos(c));
}
}  // namespace

Eigen::Vector4f log(const Eigen::Quaternionf& p, const Eigen::Quaternionf& q) {
    return towards(p.coeffs(), q.coeffs(), std::clamp(p.coeffs().dot(q.coeffs()), -1.f, 1.f));
}

Eigen::Quaternionf exp(const Eigen::Quaternionf& p, const Eigen::Vector4f& v, float t) {
    const float angle = v.norm() * t;
    return Eigen::Quaternionf(Eigen::Vector4f(p.coeffs() * std::cos(angle) + detail::normalised(v) * std::sin(angle)));
}

Eigen::Vector4f parallel_transport(const Eigen::Quaternionf& p, const Eigen::Quaternionf& q, const Eigen::Vector4f& v) {
    const float c = std::clamp(p.coeffs().dot(q.coeffs()), -1.f, 1.f);
    // The direction of the great circle at p towards q, and at q back towards p: the part of
    // v along the circle turns from the first to the opposite of the second.
    const Eigen::Vector4f out = detail::normalised(towards(p.coeffs(), q.coeffs(), c));
    const Eigen::Vector4f back = detail::normalised(towards(q.coeffs(), p.coeffs(), c));
    const float along = v.dot(out);
    return v - along * out - along * back;
}

Eigen::Quaternionf lerp(const Eigen::Quaternionf& p, const Eigen::Quaternionf& q, float t) {
    const float c = std::clamp(p.dot(q), -1.f, 1.f);
    if (c < -0.9999995f) return p;
    float theta = std::acos(c);
    if (theta == 0.f) {
        // Quaternions closer than single precision's cosine can tell apart are still apart:
        // the angle from the chord keeps them so.
        if (p.coeffs() == q.coeffs()) return p;
        theta = 2.f * std::atan2((q.coeffs() - p.coeffs()).norm(), (q.coeffs() + p.coeffs()).norm());
    }
    const float inverseSin = 1.f / std::sin(theta);
    if (!std::isfinite(inverseSin)) return p;
    Eigen::Quaternionf result(
        Eigen::Vector4f((std::sin((1.f - t) * theta) * p.coeffs() + std::sin(t * theta) * q.coeffs()) * inverseSin));
    return Eigen::Quaternionf(detail::normalised(result.coeffs()));
}

Eigen::Vector4f proj(const Eigen::Vector4f& v, const Eigen::Quaternionf& p) {
    // Callers use the result as a tangent at p, so the component along p goes, as for
    // directions.
    return v - p.coeffs() * (v.dot(p.coeffs()) / p.coeffs().squaredNorm());
}

}  // namespace rig_engine::interpolators
