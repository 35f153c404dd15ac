#include "domain/scene/collision/queries/posing.h"

namespace domain::scene::collision {

layer::PosedShape poseShape(const layer::ShapeRef& shape, const math::OrthogonalTransform& pose, float scale,
                            layer::BodyId body) {
    return layer::PosedShape::fromOrigin(shape, scale * pose.position, pose.rotation, body);
}

PosedShapes poseStorage(const CollisionShapeStorage& storage, const ObjectFilter& filter, const PoseOf& poseOf) {
    PosedShapes posed;
    layer::BodyId next = 0;
    for (const auto& [object, shape] : storage.shapes) {
        if (!filter.admits(object)) continue;
        posed.emplace(object, poseShape(shape, poseOf(object), storage.scale, next++));
    }
    return posed;
}

PosedShapes poseStorage(const CollisionShapeStorage& storage, const PoseOf& poseOf) {
    PosedShapes posed;
    layer::BodyId next = 0;
    for (const auto& [object, shape] : storage.shapes) posed.emplace(object, poseShape(shape, poseOf(object), storage.scale, next++));
    return posed;
}

}  // namespace domain::scene::collision
