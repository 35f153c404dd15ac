#pragma once

#include <cmath>

#include <Eigen/Core>
#include <Eigen/Geometry>

#ifdef EIGEN_VECTORIZE_SSE
#include <xmmintrin.h>
#endif

// Eigen's from-two-vectors turn (not normalised), bit for bit: the same operations in the same
// order, inline so that callers overlap its square roots and divisions with their own work, and
// split after the normalisation of its two inputs so that a caller turning from or onto one
// direction many times normalises it once.
namespace math {

// v.normalized(), bit for bit: the three quotients in one packed division, each lane rounded as
// its own scalar division would be.
inline Eigen::Vector3f normalizedPacked(const Eigen::Vector3f& v) {
#ifdef EIGEN_VECTORIZE_SSE
    const float z = v.squaredNorm();
    if (!(z > 0.f)) return v;
    const __m128 q = _mm_div_ps(_mm_setr_ps(v.x(), v.y(), v.z(), 0.f), _mm_set1_ps(std::sqrt(z)));
    alignas(16) float out[4];
    _mm_store_ps(out, q);
    return {out[0], out[1], out[2]};
#else
    return v.normalized();
#endif
}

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
    return fromNormalizedVectors(normalizedPacked(a), normalizedPacked(b));
}

}  // namespace math
