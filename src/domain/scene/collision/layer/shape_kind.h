#pragma once

namespace domain::scene::collision::layer {

// What a collision shape is made of.
enum class ShapeKind {
    Box,           // a box whose edges are rounded by its convex radius
    Capsule,       // a cylinder with half-sphere caps, lying along its local Y axis
    Sphere,        // a ball around the local origin
    ConvexHull,    // a convex polyhedron, rounded by its convex radius
    TriangleMesh,  // a triangle soup with a bounding-volume tree; has no inside
    Compound,      // fixed sub-shapes, each placed by its own transform
    Plane,         // an infinite plane (a square of a large half extent for supporting faces)
};

}  // namespace domain::scene::collision::layer
