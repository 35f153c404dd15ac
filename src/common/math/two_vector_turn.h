#pragma once

#include <cmath>

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace math {

namespace detail {
// The half turn between opposite directions needs Eigen's singular value decomposition: kept
// out of line, off the common path.
[[gnu::cold, gnu::noinline]] inline Eigen::Quaternionf fromOppositeVectors(const Eigen::Vector3f& a,
                                                                           const Eigen::Vector3f& b) {
    return Eigen::Quaternionf::FromTwoVectors(a, b);
}
}  // namespace detail

// Eigen's from-two-vectors turn (not normalised), bit for bit: the same operations in the same
// order, inline so that callers overlap its square roots and divisions with their own work.
inline Eigen::Quaternionf fromTwoVectors(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
    const Eigen::Vector3f v0 = a.normalized();
    const Eigen::Vector3f v1 = b.normalized();
    const float c = v1.dot(v0);
    if (c < -1.f + Eigen::NumTraits<float>::dummy_precision()) [[unlikely]] {
        return detail::fromOppositeVectors(a, b);
    }
    const Eigen::Vector3f axis = v0.cross(v1);
    const float s = std::sqrt((1.f + c) * 2.f);
    const float invs = 1.f / s;
    Eigen::Quaternionf q;
    q.vec() = axis * invs;
    q.w() = s * 0.5f;
    return q;
}

}  // namespace math
