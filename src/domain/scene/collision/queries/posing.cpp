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
    for (const auto& [object, shape] : storage.shapes)
        posed.emplace(object, poseShape(shape, poseOf(object), storage.scale, next++));
    return posed;
}

PosedShapes poseStorage(const CollisionShapeStorage& storage, const std::vector<Eigen::Vector3d>& positions,
                        const std::vector<Eigen::Quaterniond>& rotations,
                        const std::unordered_map<BehaviourId, int>& rigidBodyIndex, const RigidBodyOf& rigidBodyOf,
                        const PoseOf& poseOf) {
    PosedShapes posed;
    layer::BodyId next = 0;
    for (const auto& [object, shape] : storage.shapes) {
        const layer::BodyId body = next++;
        const std::optional<BehaviourId> rigidBody = rigidBodyOf ? rigidBodyOf(object) : std::nullopt;
        const auto index = rigidBody ? rigidBodyIndex.find(*rigidBody) : rigidBodyIndex.end();
        if (index == rigidBodyIndex.end()) {
            posed.emplace(object, poseShape(shape, poseOf(object), storage.scale, body));
            continue;
        }
        const auto i = static_cast<std::size_t>(index->second);
        // Scaled in double precision, as the simulation's positions are.
        const Eigen::Vector3f position = (positions.at(i) * static_cast<double>(storage.scale)).cast<float>();
        posed.emplace(object, layer::PosedShape::fromOrigin(shape, position, rotations.at(i).cast<float>(), body));
    }
    return posed;
}

}  // namespace domain::scene::collision
