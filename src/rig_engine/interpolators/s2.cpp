#include "rig_engine/interpolators/s2.h"

#include <algorithm>
#include <cmath>

#include <Eigen/Geometry>

#include "rig_engine/interpolators/geodesic_detail.h"

namespace rig_engine::interpolators {

namespace {
constexpr float kShortest = 1e-6f;

// Eigen's from-two-vectors rotation: about the cross product, and about an axis the singular
// value decomposition finds when the directions are nearly opposite.
Eigen::Quaternionf shortestRotation(const Eigen::Vector3f& from, const Eigen::Vector3f& to) {
    return Eigen::Quaternionf::FromTwoVectors(from, to);
}
}  // namespace

Eigen::Vector3f log(const S2& a, const S2& b) {
    const Eigen::Vector3f ua = detail::normalised(a.vector());
    const Eigen::Vector3f ub = detail::normalised(b.vector());
    const float c = std::clamp(ua.dot(ub), -1.f, 1.f);
    return (ub - c * ua) / detail::sinc(std::acos(c));
}

S2 exp(const S2& a, const Eigen::Vector3f& v, float t) {
    if (v.squaredNorm() == 0.f) return a;
    const float angle = v.norm() * t;
    const Eigen::Vector3f ua = detail::normalised(a.vector());
    return S2(a.vector().norm() * (ua * std::cos(angle) + detail::normalised(v) * std::sin(angle)));
}

Eigen::Vector3f parallel_transport(const S2& a, const S2& b, const Eigen::Vector3f& v) {
    return shortestRotation(detail::normalised(a.vector()), detail::normalised(b.vector())) * v;
}

S2 lerp(const S2& a, const S2& b, float t) {
    const float lengthA = a.vector().norm();
    const float lengthB = b.vector().norm();
    if (lengthA < kShortest) return S2(t * b.vector());
    if (lengthB < kShortest) return S2((1.f - t) * a.vector());
    const Eigen::Vector3f ua = a.vector() / lengthA;
    const Eigen::Vector3f ub = b.vector() / lengthB;
    // Interpolating the rotation rather than the angle keeps close directions exact: no
    // arccos of a cosine near 1, where single precision loses the angle.
    const Eigen::Quaternionf partial = Eigen::Quaternionf::Identity().slerp(t, shortestRotation(ua, ub));
    return S2(std::lerp(lengthA, lengthB, t) * (partial * ua));
}

Eigen::Vector3f proj(const Eigen::Vector3f& v, const S2& a) {
    const float length = std::sqrt(a.vector().dot(a.vector()));
    return v - a.vector() * (v.dot(a.vector()) / (length * length));
}

}  // namespace rig_engine::interpolators
