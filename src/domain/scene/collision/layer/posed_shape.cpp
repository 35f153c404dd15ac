#include "domain/scene/collision/layer/posed_shape.h"

#include <algorithm>

#include "domain/scene/collision/layer/leaf.h"
#include "domain/scene/collision/layer/narrow_phase.h"
#include "domain/scene/collision/layer/ray_leaf.h"

namespace domain::scene::collision::layer {

using detail::Leaf;
using detail::Placement;

PosedShape PosedShape::fromOrigin(ShapeRef shape, const Eigen::Vector3f& position, const Eigen::Quaternionf& rotation,
                                  BodyId body) {
    PosedShape posed;
    posed.rotation = rotation.normalized();
    posed.com_position = position + posed.rotation * shape->centerOfMass();
    posed.shape = std::move(shape);
    posed.body = body;
    return posed;
}

Eigen::Vector3f PosedShape::originPosition() const {
    return shape ? Eigen::Vector3f(com_position - rotation * shape->centerOfMass()) : com_position;
}

Bounds PosedShape::worldBounds() const {
    if (!shape) return {};
    return detail::transformBounds(shape->localBounds(), {rotation, originPosition()});
}

Eigen::Vector3f PosedShape::surfaceNormal(const SubShapeId& subShape, const Eigen::Vector3f& worldPoint) const {
    const Placement placement{rotation, originPosition()};
    return (rotation * shape->surfaceNormal(subShape, placement.applyInverse(worldPoint))).normalized();
}

std::optional<RayHit> PosedShape::castRay(const Ray& ray, const RaySettings& settings, float maxFraction) const {
    if (!shape) return std::nullopt;
    std::optional<RayHit> best;
    float limit = maxFraction;
    const auto castLeaf = [&](const Shape::Impl& leaf, const Placement& placement, int child) {
        const Eigen::Vector3f origin = placement.applyInverse(ray.origin);
        const Eigen::Vector3f direction = placement.rotation.conjugate() * ray.direction;
        const auto hit = detail::rayLeaf(leaf, origin, direction, settings, limit);
        if (hit && hit->fraction < limit) {
            limit = hit->fraction;
            best = RayHit{hit->fraction, body, {child, hit->triangle}};
        }
    };
    const Placement placement{rotation, originPosition()};
    if (shape->kind() != ShapeKind::Compound) {
        castLeaf(shape->impl(), placement, -1);
        return best;
    }
    const auto& children = shape->subShapes();
    for (int i = 0; i < static_cast<int>(children.size()); ++i)
        castLeaf(children[i].shape->impl(), placement.then(children[i]), i);
    return best;
}

void PosedShape::collideShape(const Shape& other, const Eigen::Vector3f& otherScale, const Eigen::Vector3f& otherCom,
                              const Eigen::Quaternionf& otherRotation, const CollideSettings& settings,
                              CollideCollector& collector) const {
    if (!shape) return;
    const Eigen::Quaternionf rotation1 = otherRotation.normalized();
    std::vector<Leaf> leaves1;
    detail::gatherLeaves(other, {rotation1, otherCom - rotation1 * other.centerOfMass()}, leaves1);
    std::vector<Leaf> leaves2;
    detail::gatherLeaves(*shape, {rotation, originPosition()}, leaves2);
    const float margin = std::max(settings.max_separation, 0.0f);
    for (const Leaf& a : leaves1) {
        const Bounds boundsA = detail::transformBounds(a.shape->bounds, a.placement);
        for (const Leaf& b : leaves2) {
            if (a.shape->kind != ShapeKind::Plane && b.shape->kind != ShapeKind::Plane &&
                !detail::overlaps(boundsA, detail::transformBounds(b.shape->bounds, b.placement), margin))
                continue;
            detail::collideLeaves(a, b, settings, body, collector);
        }
    }
}

}  // namespace domain::scene::collision::layer
