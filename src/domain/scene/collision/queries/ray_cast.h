#pragma once

#include <optional>

#include <Eigen/Core>

#include "domain/scene/collision/queries/posed_shapes.h"

namespace domain::scene::collision {

// The closest hit of a ray, in scene units.
struct RayHit {
    // The object hit; null for the floor.
    ObjectId object_id;
    // The hit point.
    Eigen::Vector3f position = Eigen::Vector3f::Zero();
    // Unit surface normal at the hit point.
    Eigen::Vector3f normal = Eigen::Vector3f::UnitY();
    // Distance from the ray's origin to the hit point.
    float distance = 0.0f;
};

// Closest hit of the ray from origin along direction (scene units; normalised unless zero) up to
// maxDistance, against the posed shapes (physics frame, scale physics units per scene unit) and, when
// withFloor, the floor y = 0. withBackFaces lets triangles be hit from behind, convex shapes that hold
// the origin be hit where the ray leaves them, and the floor be hit from below. Ties keep the floor,
// then the earlier shape.
std::optional<RayHit> castRayAgainstPosed(const PosedShapes& posed, float scale, const Eigen::Vector3f& origin,
                                          const Eigen::Vector3f& direction, float maxDistance, bool withBackFaces,
                                          bool withFloor);

}  // namespace domain::scene::collision
