#include "domain/scene/rig_node/library/ik_neck_impl.h"

#include "common/math/two_vector_turn.h"

namespace domain::scene::rig_node::library::detail {

using Eigen::Quaternionf;
using Eigen::Vector3f;

void ik_neck_impl(int axis, bool negateAxis, bool useOffsets, const Vector3f& N, const Quaternionf& qN,
                  const Quaternionf& neckRotOffset, const Vector3f& H, const Quaternionf& qH, const Vector3f& offsetP,
                  const ArrayReader<Vector3f>& posOffsets, const ArrayReader<Quaternionf>& rotOffsets,
                  const ParamsReader& params, Vector3f& neckPOut, Quaternionf& neckQOut, Vector3f& headPOut,
                  Quaternionf& headQOut, const ArrayWriter<Vector3f>& pOut, const ArrayWriter<Quaternionf>& qOut) {
    const Vector3f a = axis == 0 ? Vector3f::UnitX() : (axis == 1 ? Vector3f::UnitY() : Vector3f::UnitZ());
    const Vector3f dN = math::normalizedPacked(qN * a);
    const Vector3f dH = math::normalizedPacked(qH * a);
    // The two-vector turns normalise their inputs again; the neck's and the head's directions
    // and each joint's tangent are turned from or onto more than once, so that is done once.
    const Vector3f uN = math::normalizedPacked(dN);
    const Vector3f uH = math::normalizedPacked(dH);
    const std::size_t n = pOut.size();
    Vector3f C = H;
    if (n > 0) C = H + (math::fromNormalizedVectors(uN, uH) * qN) * offsetP;
    const Vector3f toHead = H - N;
    const Vector3f toInner = C - N;
    Vector3f prev = H;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = params[i];
        Vector3f pos = N + toHead * (t * t * t) + toInner * (3.f * t * t * (1.f - t));
        Vector3f tangent = math::normalizedPacked(toHead * (3.f * t * t) + toInner * (6.f * t - 9.f * t * t));
        if (negateAxis) tangent = -tangent;
        const Vector3f uT = math::normalizedPacked(tangent);
        const Quaternionf swungNeck = math::fromNormalizedVectors(uN, uT) * qN;
        if (useOffsets) pos += swungNeck * posOffsets[i];
        pOut.set(i, pos);
        const Quaternionf q = swungNeck.slerp(t, math::fromNormalizedVectors(uH, uT) * qH);
        // The aim ignores NegateAxis: the joint's own axis turns towards the joint before it.
        Quaternionf aimed = math::fromTwoVectors(math::normalizedPacked(q * a), math::normalizedPacked(prev - pos)) * q;
        if (useOffsets) aimed = aimed * rotOffsets[i];
        qOut.set(i, aimed);
        prev = pos;
    }
    Quaternionf neck = math::fromNormalizedVectors(uN, math::normalizedPacked(math::normalizedPacked(prev - N))) * qN;
    if (useOffsets) neck = neck * neckRotOffset;
    neckPOut = N;
    neckQOut = neck;
    headPOut = H;
    headQOut = qH;
}

}  // namespace domain::scene::rig_node::library::detail
