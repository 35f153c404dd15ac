#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <Eigen/Core>

#include "domain/scene/collision/layer/shape.h"

namespace domain::scene::collision::layer {

// Number that tells posed shapes apart in results.
using BodyId = std::uint32_t;
// The body id of a shape that belongs to no body.
inline constexpr BodyId no_body = std::numeric_limits<BodyId>::max();

// How two shapes are tested against each other.
struct CollideSettings {
    // Contacts on edges shared by almost flat neighbouring mesh triangles take the triangle's normal.
    bool active_edges_only = true;
    // Fill the supporting faces of each result, for contact clipping.
    bool collect_faces = false;
    // Accuracy asked of separating distances (physics units); the solvers keep their own, finer accuracy.
    float collision_tolerance = 1e-4f;
    // Accuracy asked of penetration depths (physics units); the solvers keep their own, finer accuracy.
    float penetration_tolerance = 1e-4f;
    // Shapes apart by up to this distance still give a result, with a negative depth (physics units).
    float max_separation = 0.0f;
    // Mesh triangles whose back faces the other shape is on still collide.
    bool back_faces = false;
};

// One contact between shape 1 and shape 2, in world space (physics units).
struct CollideResult {
    // Deepest point of shape 1 inside shape 2 (nearest point on shape 1 when apart).
    Eigen::Vector3f contact_on_1 = Eigen::Vector3f::Zero();
    // Deepest point of shape 2 inside shape 1 (nearest point on shape 2 when apart).
    Eigen::Vector3f contact_on_2 = Eigen::Vector3f::Zero();
    // Direction in which shape 2 leaves the collision fastest; not normalised.
    Eigen::Vector3f penetration_axis = Eigen::Vector3f::UnitY();
    // Overlap along the axis; negative when the shapes are apart by that distance (physics units).
    float depth = 0.0f;
    // Part of shape 1 that touches.
    SubShapeId sub_shape_1;
    // Part of shape 2 that touches.
    SubShapeId sub_shape_2;
    // Body of shape 2.
    BodyId body_2 = no_body;
    // Face of shape 1 that faces shape 2 (when faces are collected; may be empty).
    std::vector<Eigen::Vector3f> face_1;
    // Face of shape 2 that faces shape 1 (when faces are collected; may be empty).
    std::vector<Eigen::Vector3f> face_2;
};

// Receives the results of a shape test one by one.
class CollideCollector {
public:
    virtual ~CollideCollector() = default;
    // One contact found.
    virtual void addHit(const CollideResult& result) = 0;
};

// How a ray is tested against shapes.
struct RaySettings {
    // Triangles hit from behind count.
    bool back_faces_triangles = false;
    // A ray that starts inside a convex shape hits it where it leaves (only when solid is false).
    bool back_faces_convex = false;
    // A ray that starts inside a convex shape hits it at its start (fraction 0).
    bool treat_convex_as_solid = false;
};

// A ray: origin plus a fraction in [0, 1] of direction.
struct Ray {
    // Start (world space, physics units).
    Eigen::Vector3f origin = Eigen::Vector3f::Zero();
    // Direction and length: the ray ends at origin + direction.
    Eigen::Vector3f direction = Eigen::Vector3f::UnitY();
};

// The closest hit of a ray.
struct RayHit {
    // Position along the ray: the hit is origin + fraction * direction.
    float fraction = 1.0f;
    // Body of the shape hit.
    BodyId body = no_body;
    // Part of the shape hit.
    SubShapeId sub_shape;
};

}  // namespace domain::scene::collision::layer
