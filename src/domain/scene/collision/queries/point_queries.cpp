#include "domain/scene/collision/queries/point_queries.h"

#include <cmath>
#include <limits>

namespace domain::scene::collision {
namespace {

layer::CollideSettings querySettings(float maxSeparation) {
    layer::CollideSettings settings;
    settings.active_edges_only = true;
    settings.collect_faces = true;
    settings.collision_tolerance = 1e-4f;
    settings.penetration_tolerance = 1e-4f;
    settings.back_faces = true;
    settings.max_separation = maxSeparation;
    return settings;
}

CollisionInfoForObject colliderAnswer(const ObjectId& object, const layer::CollideResult& result, float scale,
                                      const CollisionTypeOf& collisionType) {
    CollisionInfoForObject info;
    info.object = object;
    const Eigen::Vector3d axis = result.penetration_axis.cast<double>();
    info.normal = axis.norm() > 0.0 ? Eigen::Vector3d(-axis.normalized()) : Eigen::Vector3d::UnitY();
    info.position = result.contact_on_2.cast<double>() / scale;
    info.depth = result.depth / scale;
    info.collision_type = collisionType ? collisionType(object) : 0;
    return info;
}

}  // namespace

void CollideShapeCollectorImpl::addHit(const layer::CollideResult& result) {
    if (had_hit && result.depth < hit.depth) return;
    hit = result;
    had_hit = true;
}

CollisionInfoForObject floorAnswer(const Eigen::Vector3f& point, float radius) {
    CollisionInfoForObject info;
    info.normal = Eigen::Vector3d::UnitY();
    info.position = Eigen::Vector3d(point.x(), 0.0, point.z());
    info.depth = static_cast<double>(radius) - static_cast<double>(point.y());
    return info;
}

PointContact getFirstCollisionOrDistanceWithPoint(const PosedShapes& posed, const Eigen::Vector3f& point, float radius,
                                                  float scale, float maxSeparation) {
    const layer::ShapeRef sphere = layer::Shape::makeSphere(radius * scale);
    layer::CollideSettings settings = querySettings(maxSeparation);
    PointContact best;
    float bestDepth = -std::numeric_limits<float>::infinity();
    for (const auto& [object, shape] : posed) {
        CollideShapeCollectorImpl collector;
        shape.collideShape(*sphere, Eigen::Vector3f::Ones(), point, Eigen::Quaternionf::Identity(), settings,
                           collector);
        if (!collector.had_hit || !(collector.hit.depth > bestDepth)) continue;
        bestDepth = collector.hit.depth;
        best = {true, collector.hit, object};
        // Later colliders must be nearer than this one.
        if (bestDepth < 0.0f) settings.max_separation = std::min(settings.max_separation, -bestDepth);
    }
    return best;
}

bool getFirstCollisionWithPoint(CollisionInfoForObject& info, const PosedShapes& posed, float scale,
                                const Eigen::Vector3f& point, float radius, bool withFloor,
                                const CollisionTypeOf& collisionType) {
    const Eigen::Vector3f p = scale * point;
    if (withFloor && p.y() < scale * radius) {
        info = floorAnswer(point, radius);
        return true;
    }
    const PointContact contact = getFirstCollisionOrDistanceWithPoint(posed, p, radius, scale, 0.0f);
    if (!contact.had_hit) return false;
    info = colliderAnswer(contact.object, contact.result, scale, collisionType);
    return true;
}

bool getMinDistanceToPoint(CollisionInfoForObject& info, const PosedShapes& posed, float scale,
                           const Eigen::Vector3f& point, float radius, bool withFloor, float maxDistance,
                           const CollisionTypeOf& collisionType) {
    const Eigen::Vector3f p = scale * point;
    if (withFloor && p.y() < scale * radius) {
        info = floorAnswer(point, radius);
        return true;
    }
    float bound = withFloor && p.y() < maxDistance ? p.y() : maxDistance;
    for (const auto& [object, shape] : posed) {
        if (!shape.shape) continue;
        const layer::Bounds box = shape.worldBounds();
        bound = std::min(bound, (box.center() - p).norm() + box.halfExtent().norm());
    }
    if (std::isinf(bound)) return false;
    const PointContact contact = getFirstCollisionOrDistanceWithPoint(posed, p, radius, scale, bound);
    if (contact.had_hit) {
        // The floor's depth includes the radius, as the collider's does.
        const float floorDepth = scale * radius - p.y();
        if (withFloor && contact.result.depth < floorDepth)
            info = floorAnswer(point, radius);
        else
            info = colliderAnswer(contact.object, contact.result, scale, collisionType);
        return true;
    }
    if (withFloor) {
        info = floorAnswer(point, radius);
        return true;
    }
    return false;
}

std::vector<CollisionInfoForObject> getAllCollisionForPosedObject(const ObjectId& object,
                                                                  const layer::PosedShape& objectShape,
                                                                  const PosedShapes& others, float scale,
                                                                  const CollisionTypeOf& collisionType) {
    std::vector<CollisionInfoForObject> answers;
    if (!objectShape.shape) return answers;
    const layer::CollideSettings settings = querySettings(0.0f);
    for (const auto& [other, shape] : others) {
        if (other == object) continue;
        CollideShapeCollectorImpl collector;
        shape.collideShape(*objectShape.shape, Eigen::Vector3f::Ones(), objectShape.com_position, objectShape.rotation,
                           settings, collector);
        if (collector.had_hit) answers.push_back(colliderAnswer(other, collector.hit, scale, collisionType));
    }
    return answers;
}

}  // namespace domain::scene::collision
