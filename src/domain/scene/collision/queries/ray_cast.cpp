#include "domain/scene/collision/queries/ray_cast.h"

namespace domain::scene::collision {

std::optional<RayHit> castRayAgainstPosed(const PosedShapes& posed, float scale, const Eigen::Vector3f& origin,
                                          const Eigen::Vector3f& direction, float maxDistance, bool withBackFaces,
                                          bool withFloor) {
    const Eigen::Vector3f d = direction.squaredNorm() > 0.0f ? Eigen::Vector3f(direction.normalized()) : direction;
    std::optional<RayHit> result;
    if (withFloor) {
        // A ray along the floor divides by zero and never hits it.
        const float t = -origin.y() / d.y();
        if (t >= 0.0f && t <= maxDistance && (d.y() <= 0.0f || withBackFaces))
            result = RayHit{ObjectId(), origin + t * d, Eigen::Vector3f::UnitY(), t};
    }
    const layer::Ray ray{scale * origin, scale * maxDistance * d};
    layer::RaySettings settings;
    settings.back_faces_triangles = withBackFaces;
    settings.back_faces_convex = withBackFaces;
    settings.treat_convex_as_solid = false;
    for (const auto& [object, shape] : posed) {
        const auto hit = shape.castRay(ray, settings);
        if (!hit) continue;
        const float t = hit->fraction * maxDistance;
        if (result && !(t < result->distance)) continue;
        const Eigen::Vector3f physicsPoint = ray.origin + hit->fraction * ray.direction;
        result = RayHit{object, origin + t * d, shape.surfaceNormal(hit->sub_shape, physicsPoint).normalized(), t};
    }
    return result;
}

}  // namespace domain::scene::collision
