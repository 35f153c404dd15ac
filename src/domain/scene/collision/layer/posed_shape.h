#pragma once

#include <optional>

#include <Eigen/Geometry>

#include "domain/scene/collision/layer/collide_types.h"

namespace domain::scene::collision::layer {

// A shape placed in the world: its centre of mass at com_position, turned by rotation, scaled.
struct PosedShape {
    // The shape; null gives no hits and no bounds.
    ShapeRef shape;
    // World position of the shape's centre of mass (physics units).
    Eigen::Vector3f com_position = Eigen::Vector3f::Zero();
    // World orientation of the shape.
    Eigen::Quaternionf rotation = Eigen::Quaternionf::Identity();
    // Scale of the shape; only (1, 1, 1) is supported, storages scale their shapes when building them.
    Eigen::Vector3f scale = Eigen::Vector3f::Ones();
    // Identifies the shape in results.
    BodyId body = no_body;

    // Poses shape so that its own origin lies at position.
    static PosedShape fromOrigin(ShapeRef shape, const Eigen::Vector3f& position, const Eigen::Quaternionf& rotation,
                                 BodyId body = no_body);

    // World position of the shape's own origin.
    Eigen::Vector3f originPosition() const;
    // Bounds in the world.
    Bounds worldBounds() const;
    // Unit outward normal in the world at worldPoint, a point on the surface of the part subShape.
    Eigen::Vector3f surfaceNormal(const SubShapeId& subShape, const Eigen::Vector3f& worldPoint) const;
    // Closest hit of ray with a fraction below maxFraction.
    std::optional<RayHit> castRay(const Ray& ray, const RaySettings& settings, float maxFraction = 1.0f) const;
    // Tests other, posed at (otherCom, otherRotation), as shape 1 against this shape as shape 2, and hands
    // every contact to collector. Meshes give no contacts against meshes or planes. otherScale must be
    // (1, 1, 1), as for posed shapes.
    void collideShape(const Shape& other, const Eigen::Vector3f& otherScale, const Eigen::Vector3f& otherCom,
                      const Eigen::Quaternionf& otherRotation, const CollideSettings& settings,
                      CollideCollector& collector) const;
};

}  // namespace domain::scene::collision::layer
