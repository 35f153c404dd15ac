#include "domain/scene/collision/layer/ray_leaf.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "domain/scene/collision/layer/leaf.h"

namespace domain::scene::collision::layer::detail {
namespace {

// Where the ray first meets the surface of a convex shape, from outside, by conservative advancement:
// the distance to the surface is a step that cannot pass through it.
std::optional<float> convexEntry(const Shape::Impl& s, const Eigen::Vector3f& origin, const Eigen::Vector3f& direction,
                                 float maxFraction) {
    float t0 = 0.0f;
    float t1 = maxFraction;
    auto clip = [&](const Eigen::Vector3f& n, float w) {
        const float denom = n.dot(direction);
        const float value = n.dot(origin) + w;
        if (std::abs(denom) < 1e-20f) return value <= 0.0f;
        const float t = -value / denom;
        if (denom < 0.0f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    if (!s.planes.empty()) {
        for (const auto& plane : s.planes)
            if (!clip(plane.head<3>(), plane.w())) return std::nullopt;
    } else {
        for (int axis = 0; axis < 3; ++axis) {
            if (!clip(Eigen::Vector3f::Unit(axis), -s.bounds.max[axis])) return std::nullopt;
            if (!clip(-Eigen::Vector3f::Unit(axis), s.bounds.min[axis])) return std::nullopt;
        }
    }
    const float length = direction.norm();
    if (!(length > 0.0f)) return std::nullopt;
    const float tolerance = 1e-6f * std::max(1.0f, s.bounds.halfExtent().maxCoeff());
    float t = t0;
    for (int step = 0; step < 128; ++step) {
        const float distance = s.surfaceDistance(origin + t * direction);
        if (distance <= tolerance) return t;
        t += distance / length;
        if (t > t1) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<LocalHit> rayConvex(const Shape::Impl& s, const Eigen::Vector3f& origin, const Eigen::Vector3f& direction,
                                  const RaySettings& settings, float maxFraction) {
    const float tolerance = 1e-6f * std::max(1.0f, s.bounds.halfExtent().maxCoeff());
    // Outside a face plane or the bounds the origin is outside; only other origins need the distance.
    bool outside = !s.planes.empty()
                       ? std::any_of(s.planes.begin(), s.planes.end(),
                                     [&](const Eigen::Vector4f& p) { return p.head<3>().dot(origin) + p.w() > 0.0f; })
                       : ((origin.array() < s.bounds.min.array()) || (origin.array() > s.bounds.max.array())).any();
    if (outside || s.surfaceDistance(origin) >= -tolerance) {
        const auto t = convexEntry(s, origin, direction, maxFraction);
        if (t && *t < maxFraction) return LocalHit{*t};
        return std::nullopt;
    }
    if (settings.treat_convex_as_solid) return LocalHit{0.0f};
    if (!settings.back_faces_convex) return std::nullopt;
    // The exit is the entry of the reversed ray from the far end.
    const Eigen::Vector3f end = origin + direction;
    if (s.surfaceDistance(end) < 0.0f) return std::nullopt;
    const auto back = convexEntry(s, end, -direction, 1.0f);
    if (!back) return std::nullopt;
    const float t = 1.0f - *back;
    if (t < maxFraction) return LocalHit{t};
    return std::nullopt;
}

class ClosestTriangle : public btTriangleRaycastCallback {
public:
    ClosestTriangle(const btVector3& from, const btVector3& to, unsigned int flags, float maxFraction)
        : btTriangleRaycastCallback(from, to, flags) {
        m_hitFraction = maxFraction;
    }
    btScalar reportHit(const btVector3&, btScalar fraction, int, int triangleIndex) override {
        if (fraction < m_hitFraction) {
            best = LocalHit{fraction, triangleIndex};
            return fraction;
        }
        return m_hitFraction;
    }
    std::optional<LocalHit> best;
};

}  // namespace

std::optional<LocalHit> rayLeaf(const Shape::Impl& s, const Eigen::Vector3f& origin, const Eigen::Vector3f& direction,
                                const RaySettings& settings, float maxFraction) {
    if (s.isConvex()) return rayConvex(s, origin, direction, settings, maxFraction);
    if (s.kind == ShapeKind::TriangleMesh) {
        const unsigned int flags = settings.back_faces_triangles ? 0u : btTriangleRaycastCallback::kF_FilterBackfaces;
        ClosestTriangle callback(toBt(origin), toBt(origin + direction), flags, maxFraction);
        s.bvh->performRaycast(&callback, toBt(origin), toBt(origin + direction));
        return callback.best;
    }
    if (s.kind == ShapeKind::Plane) {
        const Eigen::Vector3f n = s.plane.head<3>();
        const float start = n.dot(origin) + s.plane.w();
        const float denom = n.dot(direction);
        if (std::abs(denom) < 1e-20f) return std::nullopt;
        if (start < 0.0f && !settings.back_faces_triangles) return std::nullopt;
        const float t = -start / denom;
        if (t >= 0.0f && t < maxFraction) return LocalHit{t};
    }
    return std::nullopt;
}

}  // namespace domain::scene::collision::layer::detail
