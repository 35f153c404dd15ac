#include "domain/scene/collision/collision.h"

#include "common/math/rotation.h"
#include "domain/scene/collision/scene_values.h"
#include "domain/scene/model/behaviours/collision_material.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/scene.h"

namespace domain::scene::collision {

namespace bh = model::behaviour;

const model::Data_value_storage& frameValuesOf(const Scene& scene, std::uint64_t frame) {
    return scene.get_animation().at(frame);
}

math::OrthogonalTransform getObjectPose(const ObjectId& object, const model::Topology& topology,
                                        const model::Data_value_storage& statics,
                                        const model::Data_value_storage& frameValues) {
    const auto& transform = model::access::behaviour::get<bh::Transform>(object, topology);
    // Props keep their placement in static data: each value is read from the storage of its own mode.
    const SceneValues values{topology, statics, frameValues};
    math::OrthogonalTransform pose;
    pose.position = values.get(transform.global_position);
    pose.rotation = values.get(transform.global_rotation).toQuaternion();
    return pose;
}

namespace {
PoseOf poseReader(const model::Topology& topology, const model::Data_value_storage& statics,
                  const model::Data_value_storage& frameValues) {
    return [&](const ObjectId& object) { return getObjectPose(object, topology, statics, frameValues); };
}

CollisionTypeOf collisionTypeReader(const model::Topology& topology, const model::Data_value_storage& statics,
                                    const model::Data_value_storage& frameValues) {
    return [&](const ObjectId& object) { return readCollisionType(object, topology, statics, frameValues); };
}

HasRigidBody rigidBodyTest(const model::Topology& topology) {
    return [&](const ObjectId& object) { return findBehaviour<bh::RigidBody>(object, topology) != nullptr; };
}
}  // namespace

PosedShapes getObjectsToTransformedShape(const CollisionShapeStorage& storage, const model::Topology& topology,
                                         const model::Data_value_storage& statics,
                                         const model::Data_value_storage& frameValues, const ObjectFilter& filter) {
    return poseStorage(storage, filter, poseReader(topology, statics, frameValues));
}

PosedShapes getObjectsToTransformedShape(const CollisionShapeStorage& storage, const model::Topology& topology,
                                         const model::Data_value_storage& statics,
                                         const model::Data_value_storage& frameValues,
                                         const std::vector<Eigen::Vector3d>& positions,
                                         const std::vector<Eigen::Quaterniond>& rotations,
                                         const std::unordered_map<BehaviourId, int>& rigidBodyIndex) {
    const RigidBodyOf rigidBodyOf = [&](const ObjectId& object) -> std::optional<BehaviourId> {
        const auto* body = findBehaviour<bh::RigidBody>(object, topology);
        return body ? std::optional<BehaviourId>(body->id) : std::nullopt;
    };
    return poseStorage(storage, positions, rotations, rigidBodyIndex, rigidBodyOf,
                       poseReader(topology, statics, frameValues));
}

layer::PosedShape getTransformedShapeForBody(const layer::ShapeRef& shape, const ObjectId& object, layer::BodyId bodyId,
                                             const model::Data_value_storage& statics,
                                             const model::Data_value_storage& frameValues,
                                             const model::Topology& topology, float scale) {
    return poseShape(shape, getObjectPose(object, topology, statics, frameValues), scale, bodyId);
}

PosedShapes poseParticipants(const CollisionShapeStorage& storage, const CollisionParticipants& participants,
                             const model::Topology& topology, const model::Data_value_storage& statics,
                             const model::Data_value_storage& frameValues) {
    PosedShapes posed;
    for (const BodyMap* bodies :
         {&participants.active_bodies, &participants.passive_bodies, &participants.collider_bodies}) {
        for (const auto& [object, body] : *bodies) {
            posed.emplace(object, getTransformedShapeForBody(storage.shapes.at(object), object, body, statics,
                                                             frameValues, topology, storage.scale));
        }
    }
    return posed;
}

std::optional<RayHit> castRay(const CollisionShapeStorage& storage, const Scene& scene, std::uint64_t frame,
                              const Eigen::Vector3f& origin, const Eigen::Vector3f& direction, float maxDistance,
                              bool withBackFaces, const ObjectFilter& filter) {
    const auto& frameValues = frameValuesOf(scene, frame);
    const PosedShapes posed =
        getObjectsToTransformedShape(storage, scene.getTopology(), scene.getStatics(), frameValues, filter);
    return castRayAgainstPosed(posed, storage.scale, origin, direction, maxDistance, withBackFaces, filter.with_floor);
}

int readCollisionType(const ObjectId& object, const model::Topology& topology, const model::Data_value_storage& statics,
                      const model::Data_value_storage& frameValues) {
    const auto* material = findBehaviour<bh::CollisionMaterial>(object, topology);
    if (material == nullptr) return 0;
    return SceneValues{topology, statics, frameValues}.get(material->collision_type);
}

IgnoredObjectsOf ignoredObjectsReader(const model::Topology& topology) {
    return [&topology](const ObjectId& object) {
        const auto* material = findBehaviour<bh::CollisionMaterial>(object, topology);
        return material ? material->ignored_objects : std::vector<ObjectId>{};
    };
}

void GroupFilterBuilder::build(const model::Topology& topology, const BodyMap& active, const BodyMap& passive,
                               const BodyMap& colliders) {
    build(ignoredObjectsReader(topology), active, passive, colliders);
}

void GroupFilterBuilder::build(const model::Topology& topology, const BodyMap& active, const BodyMap& passive,
                               const BodyMap& colliders, const Connections& connections) {
    build(ignoredObjectsReader(topology), active, passive, colliders, connections);
}

bool getFirstCollisionWithPoint(CollisionInfoForObject& info, const CollisionShapeStorage& storage,
                                const model::Topology& topology, const model::Data_value_storage& statics,
                                const model::Data_value_storage& frameValues, const Eigen::Vector3f& point,
                                float radius, const ObjectFilter& filter) {
    if (filter.with_floor && storage.scale * point.y() < storage.scale * radius) {
        info = floorAnswer(point, radius);
        return true;
    }
    const PosedShapes posed = getObjectsToTransformedShape(storage, topology, statics, frameValues, filter);
    return getFirstCollisionWithPoint(info, posed, storage.scale, point, radius, filter.with_floor,
                                      collisionTypeReader(topology, statics, frameValues));
}

bool getMinDistanceToPoint(CollisionInfoForObject& info, const CollisionShapeStorage& storage,
                           const model::Topology& topology, const model::Data_value_storage& statics,
                           const model::Data_value_storage& frameValues, const Eigen::Vector3f& point, float radius,
                           const ObjectFilter& filter, float maxDistance) {
    if (filter.with_floor && storage.scale * point.y() < storage.scale * radius) {
        info = floorAnswer(point, radius);
        return true;
    }
    const PosedShapes posed = getObjectsToTransformedShape(storage, topology, statics, frameValues, filter);
    return getMinDistanceToPoint(info, posed, storage.scale, point, radius, filter.with_floor, maxDistance,
                                 collisionTypeReader(topology, statics, frameValues));
}

std::vector<CollisionInfoForObject> getAllCollisionForObject(const CollisionShapeStorage& storage,
                                                             const ObjectId& object,
                                                             const std::vector<ObjectId>& others, const Scene& scene,
                                                             std::uint64_t frame) {
    const auto& frameValues = frameValuesOf(scene, frame);
    const auto& topology = scene.getTopology();
    ObjectFilter filter;
    filter.objects.insert(others.begin(), others.end());
    filter.mode = 0;
    filter.with_floor = false;
    PosedShapes posed = getObjectsToTransformedShape(storage, topology, scene.getStatics(), frameValues, filter);
    posed.erase(object);
    const layer::PosedShape objectShape = getTransformedShapeForBody(
        storage.shapes.at(object), object, 0, scene.getStatics(), frameValues, topology, storage.scale);
    return getAllCollisionForPosedObject(object, objectShape, posed, storage.scale,
                                         collisionTypeReader(topology, scene.getStatics(), frameValues));
}

std::vector<CollisionManifold> getBodiesCollisionWithAll(const model::Topology& topology, const PosedShapes& posed,
                                                         const CollisionParticipants& participants, float scale) {
    return getBodiesCollisionWithAll(posed, participants, ignoredObjectsReader(topology), rigidBodyTest(topology),
                                     scale);
}

std::vector<CollisionManifold> getBodiesCollisionWithOthers(const model::Topology& topology, const PosedShapes& posed,
                                                            float scale) {
    return getBodiesCollisionWithOthers(posed, rigidBodyTest(topology), scale);
}

}  // namespace domain::scene::collision
