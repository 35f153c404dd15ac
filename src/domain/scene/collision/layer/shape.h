#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/pimpl_ptr.h"
#include "domain/scene/collision/layer/convex_hull.h"
#include "domain/scene/collision/layer/shape_kind.h"

namespace domain::scene::collision::layer {

class Shape;
// Shapes are immutable once made and shared by everything that poses them.
using ShapeRef = std::shared_ptr<const Shape>;

// An axis-aligned box.
struct Bounds {
    // Smallest corner.
    Eigen::Vector3f min = Eigen::Vector3f::Constant(std::numeric_limits<float>::infinity());
    // Largest corner.
    Eigen::Vector3f max = Eigen::Vector3f::Constant(-std::numeric_limits<float>::infinity());

    // False while nothing has been added.
    bool isValid() const { return (min.array() <= max.array()).all(); }
    // Centre of the box.
    Eigen::Vector3f center() const { return 0.5f * (min + max); }
    // Half the edge lengths.
    Eigen::Vector3f halfExtent() const { return 0.5f * (max - min); }
    // Grows the box to hold point.
    void extend(const Eigen::Vector3f& point) {
        min = min.cwiseMin(point);
        max = max.cwiseMax(point);
    }
};

// Which part of a shape a hit belongs to.
struct SubShapeId {
    // Sub-shape number inside a compound; -1 when the shape is no compound.
    std::int32_t child = -1;
    // Triangle number inside a triangle mesh; -1 for other shapes.
    std::int32_t triangle = -1;

    friend bool operator==(const SubShapeId&, const SubShapeId&) = default;
};

// A sub-shape of a compound, placed in the compound's frame.
struct SubShape {
    // The placed shape; no compound itself.
    ShapeRef shape;
    // Position of the sub-shape's origin in the compound's frame.
    Eigen::Vector3f position = Eigen::Vector3f::Zero();
    // Orientation of the sub-shape in the compound's frame.
    Eigen::Quaternionf rotation = Eigen::Quaternionf::Identity();
};

// A triangle of a mesh: three vertex numbers, counter-clockwise seen from the front.
using Triangle = std::array<std::uint32_t, 3>;

// A collision shape in its own frame. Made by the factory functions; every size is in physics units.
class Shape {
public:
    // A box of half extent halfExtent whose edges are rounded by convexRadius; the rounding stays
    // inside the box. Throws when a half extent is not positive or the radius is negative or larger
    // than the smallest half extent.
    static ShapeRef makeBox(const Eigen::Vector3f& halfExtent, float convexRadius);
    // A capsule along local Y: a cylinder of half height halfHeight capped by half spheres of radius.
    static ShapeRef makeCapsule(float halfHeight, float radius);
    // A sphere of radius around the local origin.
    static ShapeRef makeSphere(float radius);
    // A convex hull made by buildConvexHull.
    static ShapeRef makeConvexHull(ConvexHull hull);
    // A triangle mesh. Throws when a triangle names a vertex that does not exist, when a vertex is not
    // finite or when there is no triangle. Degenerate triangles are dropped.
    static ShapeRef makeTriangleMesh(std::vector<Eigen::Vector3f> vertices, std::vector<Triangle> triangles);
    // A compound of sub-shapes. Throws when there is none, or one is missing, a compound or a plane, or placed
    // by values that are not finite.
    static ShapeRef makeCompound(std::vector<SubShape> subShapes);
    // The plane normal . x + constant = 0 (normal of unit length); halfExtent is the size of the square
    // that stands for it as a supporting face.
    static ShapeRef makePlane(const Eigen::Vector3f& normal, float constant, float halfExtent = 100000.0f);

    ~Shape();
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    // What the shape is.
    ShapeKind kind() const;
    // Centre of mass in the shape's frame: of the solid for convex shapes and compounds (uniform
    // density), the origin for meshes and planes.
    Eigen::Vector3f centerOfMass() const;
    // Volume of the solid; 0 for meshes and planes.
    float volume() const;
    // Bounds in the shape's frame; an unbounded plane gives the square of its half extent.
    const Bounds& localBounds() const;
    // Rounding radius of convex shapes (the radius of spheres and capsules); 0 otherwise.
    float convexRadius() const;
    // Half extent of a box, including its rounding.
    Eigen::Vector3f boxHalfExtent() const;
    // Half height of a capsule's cylinder.
    float capsuleHalfHeight() const;
    // The hull of a convex hull shape; null otherwise.
    const ConvexHull* convexHull() const;
    // Sub-shapes of a compound; empty otherwise.
    const std::vector<SubShape>& subShapes() const;
    // Vertices of a triangle mesh.
    const std::vector<Eigen::Vector3f>& meshVertices() const;
    // Triangles of a triangle mesh.
    const std::vector<Triangle>& meshTriangles() const;
    // Per triangle, one bit per edge (bit i: edge from corner i to corner i + 1) set when the edge is
    // active: on the boundary or between triangles whose normals differ by more than 5 degrees.
    const std::vector<std::uint8_t>& meshActiveEdges() const;
    // Unit normal of a plane and its constant.
    Eigen::Vector4f plane() const;

    // Unit outward normal of the surface at point (shape frame) for the part subShape; point should lie
    // on the surface.
    Eigen::Vector3f surfaceNormal(const SubShapeId& subShape, const Eigen::Vector3f& point) const;

    struct Impl;
    // The internal representation, for the layer's own algorithms.
    const Impl& impl() const { return *impl_; }

private:
    explicit Shape(common::PimplPtr<Impl> impl);
    common::PimplPtr<Impl> impl_;
};

}  // namespace domain::scene::collision::layer
