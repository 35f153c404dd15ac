#include "domain/scene/rig_node/library/limb_utils/limb_joint_direction_math.h"

#include <cmath>

#include <Eigen/Geometry>

#include "common/math/geometry/intersections.h"
#include "common/math/geometry/projections.h"
#include "common/math/geometry/sphere.h"
#include "common/math/scalar_utils.h"
#include "common/math/vector_utils.h"
#include "rig_engine/interpolators/vector_lerp.h"

namespace domain::component::limb_joint_direction_math {

using Eigen::Vector3f;

namespace {

// Eigen's normalized() leaves a zero vector as it is.
Vector3f unit(const Vector3f& v) {
    return v.normalized();
}

bool rightAngle(const Vector3f& additional, const Vector3f& connection, const Vector3f& outer) {
    // A NaN fails the comparison and so counts as not orthogonal.
    return std::abs(unit(additional - connection).dot(unit(outer - connection))) < 0.001f;
}

}  // namespace

ConstantInfo calculateConstantInfo(const LimbPositions& p) {
    ConstantInfo info;
    info.firstLength = (p.connectionFirst - p.outerFirst).norm();
    info.secondLength = (p.connectionSecond - p.outerSecond).norm();
    info.firstToAdditional = (p.additionalFirst - p.outerFirst).norm();
    info.secondToAdditional = (p.additionalSecond - p.outerSecond).norm();
    info.firstAdditionalOffset = p.additionalFirst - p.connectionFirst;
    info.secondAdditionalOffset = p.additionalSecond - p.connectionSecond;
    info.firstAdditionalDistance = info.firstAdditionalOffset.norm();
    info.secondAdditionalDistance = info.secondAdditionalOffset.norm();
    info.isOrthogonal = rightAngle(p.additionalFirst, p.connectionFirst, p.outerFirst) &&
                        rightAngle(p.additionalSecond, p.connectionSecond, p.outerSecond);
    return info;
}

JointPositions calculatePositions(const DataForPositions& data, const ConstantInfo& info) {
    JointPositions result;
    const float total = info.firstLength + info.secondLength;
    if (total == 0.f) {
        // Both segments empty: the ratio below would be 0/0; the joint goes to the middle.
        result.main = 0.5f * (data.outerGlobalFirst + data.outerGlobalSecond);
        result.additional = result.main + info.firstAdditionalOffset;
        return result;
    }
    const auto circle = math::spheresIntersectionExtended({data.outerGlobalFirst, info.firstLength},
                                                          {data.outerGlobalSecond, info.secondLength});
    if (!circle) {
        const float t = info.firstLength / total;
        result.main = rig_engine::interpolators::lerp(data.outerGlobalFirst, data.outerGlobalSecond, t);
        result.additional = result.main + info.firstAdditionalOffset;
        return result;
    }
    const Vector3f& n = circle->normal;
    Vector3f d = common::projectVectorOnBasicPlane(n, data.direction);
    const float length = d.norm();
    if (length > 0.001f) {
        d /= length;
    } else {
        d = n.cross(Vector3f::UnitX());
    }
    result.main = circle->center + d * circle->radius;
    result.additional = calculateAdditionalPosition(data, info, *circle, d, result.main);
    return result;
}

Vector3f calculateAdditionalPosition(const DataForPositions& data, const ConstantInfo& info,
                                     const math::Circle3d& circle, const Vector3f& d, const Vector3f& main) {
    const float s = data.isRightHandSided ? 1.f : -1.f;
    if (info.isOrthogonal) {
        const Vector3f axis = data.outerGlobalSecond - data.outerGlobalFirst;
        return main + unit(axis.cross(d)) * (s * info.firstAdditionalDistance);
    }
    const Vector3f side = s * circle.normal.cross(d);
    const float L = info.firstAdditionalOffset.norm();
    const Vector3f fallback = main + side * L;

    const auto c2 = math::spheresIntersectionExtended({data.outerGlobalFirst, info.firstToAdditional},
                                                      {data.outerGlobalSecond, info.secondToAdditional});
    if (!c2) return fallback;
    const float h = c2->normal.dot(main - c2->center);
    const Vector3f P = main - c2->normal * h;
    const float B = (P - main).squaredNorm();
    const float e = common::sqr(L) - B;
    if (e < 0.f) return fallback;
    const float D = std::min(c2->radius, circle.radius) / (data.outerGlobalFirst - data.outerGlobalSecond).norm();
    if (D < 0.01f || !std::isfinite(D)) return fallback;
    const auto c3 = math::spheresIntersectionExtended({c2->center, c2->radius}, {P, std::sqrt(e)});
    if (!c3) return fallback;
    const Vector3f u = unit(P - main);
    const Vector3f o = c3->radius * u.cross(c3->normal);
    const float g = side.dot(o) > 0.f ? 1.f : -1.f;
    const Vector3f exact = c3->center + g * o;
    if (D < 0.02f) {
        // A narrow band where the exact point grows unstable: blend in from the fallback.
        const float w = D / 0.01f - 1.f;
        return exact * w + fallback * (1.f - w);
    }
    return exact;
}

Vector3f calculateDirection(const Vector3f& a, const Vector3f& b, bool isRightHandSided) {
    const Vector3f v = unit(a.cross(b));
    return isRightHandSided ? v : Vector3f(-v);
}

Vector3f directionByLimbData(const LimbPositions& local, const LimbPositions& global, bool isRightHandSided) {
    const Vector3f axis = global.outerSecond - global.outerFirst;
    const float A = axis.norm();
    const Vector3f a = unit(axis);
    const Vector3f foot = math::projectPointOnLine(a, global.outerFirst, global.connectionFirst);
    const Vector3f bend = global.connectionFirst - foot;
    const float lenA = (local.connectionFirst - local.outerFirst).norm();
    const float lenB = (local.connectionSecond - local.outerSecond).norm();
    const Vector3f add = global.additionalFirst - global.connectionFirst;
    Vector3f k = unit(add.cross(axis));
    if (!isRightHandSided) k = -k;
    const float bendLength = bend.norm();
    if (!(bendLength < 0.05f * A) && !(A > lenA + lenB)) {
        // The bend gives the direction, the additional point only its side.
        const float g = bend.dot(k) > 0.f ? 1.f : -1.f;
        return unit(bend) * g;
    }
    if (A >= 0.01f) return k;
    const Vector3f w = global.outerFirst - global.connectionFirst;
    const Vector3f r = unit(w.cross(add));
    return isRightHandSided ? r : Vector3f(-r);
}

}  // namespace domain::component::limb_joint_direction_math
