#pragma once

#include <cmath>

#include <Eigen/Core>
#include <Eigen/Geometry>

// Eigen's from-two-vectors turn (not normalised), bit for bit: the same operations in the same
// order, inline so that callers overlap its square roots and divisions with their own work, and
// split after the normalisation of its two inputs so that a caller turning from or onto one
// direction many times normalises it once.
namespace math {

// The half turn between nearly opposite unit directions v0 and v1 (c = v1·v0 below
// −1 + 1e-5), through Eigen's singular value decomposition; out of line, off the common path.
[[gnu::cold]] Eigen::Quaternionf fromOppositeUnitVectors(const Eigen::Vector3f& v0, const Eigen::Vector3f& v1, float c);

// The turn from v0 onto v1 where v0 = a.normalized() and v1 = b.normalized() (Eigen's own first
// step): equal to Eigen::Quaternionf::FromTwoVectors(a, b).
inline Eigen::Quaternionf fromNormalizedVectors(const Eigen::Vector3f& v0, const Eigen::Vector3f& v1) {
    const float c = v1.dot(v0);
    if (c < -1.f + Eigen::NumTraits<float>::dummy_precision()) [[unlikely]] {
        return fromOppositeUnitVectors(v0, v1, c);
    }
    const Eigen::Vector3f axis = v0.cross(v1);
    const float s = std::sqrt((1.f + c) * 2.f);
    const float invs = 1.f / s;
    Eigen::Quaternionf q;
    q.vec() = axis * invs;
    q.w() = s * 0.5f;
    return q;
}

// Eigen::Quaternionf::FromTwoVectors(a, b).
inline Eigen::Quaternionf fromTwoVectors(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
    return fromNormalizedVectors(a.normalized(), b.normalized());
}

}  // namespace math
