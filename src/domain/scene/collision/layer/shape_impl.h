#pragma once

// Private to the collision layer: the Bullet objects behind a Shape.

#include <optional>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "domain/scene/collision/layer/shape.h"

namespace domain::scene::collision::layer {

// Mesh edges between triangles whose normals are closer than this (cosine of 5 degrees) are inactive.
inline constexpr float active_edge_cos = 0.9961947f;

namespace detail {
inline btVector3 toBt(const Eigen::Vector3f& v) {
    return {v.x(), v.y(), v.z()};
}
inline Eigen::Vector3f fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
}  // namespace detail

struct Shape::Impl {
    ShapeKind kind = ShapeKind::Sphere;
    Bounds bounds;
    Eigen::Vector3f center_of_mass = Eigen::Vector3f::Zero();
    float volume = 0.0f;

    // Convex shapes are a core polytope (a point, a segment, a box or a hull) grown by radius, so
    // distances and depths come from the cores with the radii added exactly.
    float radius = 0.0f;
    std::vector<Eigen::Vector3f> core_points;
    std::unique_ptr<btConvexHullShape> core;
    // The same points with radius as margin: the whole rounded shape, for penetration depths.
    std::unique_ptr<btConvexHullShape> rounded;
    // Outward face planes of the whole shape (boxes and hulls): normal . x + w = 0.
    std::vector<Eigen::Vector4f> planes;
    Eigen::Vector3f half_extent = Eigen::Vector3f::Zero();
    float half_height = 0.0f;
    std::optional<ConvexHull> hull;

    std::vector<Eigen::Vector3f> vertices;
    std::vector<Triangle> triangles;
    std::vector<Eigen::Vector3f> normals;
    std::vector<std::uint8_t> active_edges;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;

    std::vector<SubShape> children;

    Eigen::Vector4f plane = Eigen::Vector4f(0.0f, 1.0f, 0.0f, 0.0f);
    float plane_half_extent = 0.0f;

    bool isConvex() const {
        return kind == ShapeKind::Box || kind == ShapeKind::Capsule || kind == ShapeKind::Sphere ||
               kind == ShapeKind::ConvexHull;
    }
    // Distance from point (shape frame) to the core; negative inside it. closest gets the nearest
    // core point when outside.
    float coreDistance(const Eigen::Vector3f& point, Eigen::Vector3f* closest) const;
    // Signed distance from point to the surface of a convex shape.
    float surfaceDistance(const Eigen::Vector3f& point) const { return coreDistance(point, nullptr) - radius; }
    // Farthest point of a convex shape in direction (shape frame), radius included.
    Eigen::Vector3f support(const Eigen::Vector3f& direction) const;
    // Corners of the face of a convex shape that faces direction the most (shape frame); empty when the
    // shape has no face there (spheres, capsule caps).
    std::vector<Eigen::Vector3f> supportingFace(const Eigen::Vector3f& direction) const;
    // Corners of a mesh triangle.
    std::array<Eigen::Vector3f, 3> triangleCorners(int triangle) const {
        const Triangle& t = triangles[triangle];
        return {vertices[t[0]], vertices[t[1]], vertices[t[2]]};
    }
};

}  // namespace domain::scene::collision::layer
