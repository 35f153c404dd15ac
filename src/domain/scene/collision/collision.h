#pragma once

// The collision queries over a scene: shapes posed from their objects' Transform behaviours at a frame.

#include <cstdint>
#include <optional>
#include <vector>

#include "domain/scene/collision/queries/body_pairs.h"
#include "domain/scene/collision/queries/object_filter.h"
#include "domain/scene/collision/queries/point_queries.h"
#include "domain/scene/collision/queries/posing.h"
#include "domain/scene/collision/queries/ray_cast.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene {
class Scene;
}

namespace domain::scene::collision {

// The global pose of object in scene units from its Transform behaviour: static data read from statics,
// animated data from frameValues. Throws common::ZvkException without a Transform.
math::OrthogonalTransform getObjectPose(const ObjectId& object, const model::Topology& topology,
                                        const model::Data_value_storage& statics,
                                        const model::Data_value_storage& frameValues);

// The posed shapes of the storage's objects that filter admits; body ids count the admitted objects.
PosedShapes getObjectsToTransformedShape(const CollisionShapeStorage& storage, const model::Topology& topology,
                                         const model::Data_value_storage& statics,
                                         const model::Data_value_storage& frameValues, const ObjectFilter& filter);

// The posed shapes of all the storage's objects, those whose rigid body is in rigidBodyIndex placed as a
// simulation put them (scene units); body ids count all entries. std::out_of_range for an index outside
// positions or rotations.
PosedShapes getObjectsToTransformedShape(const CollisionShapeStorage& storage, const model::Topology& topology,
                                         const model::Data_value_storage& statics,
                                         const model::Data_value_storage& frameValues,
                                         const std::vector<Eigen::Vector3d>& positions,
                                         const std::vector<Eigen::Quaterniond>& rotations,
                                         const std::unordered_map<BehaviourId, int>& rigidBodyIndex);

// shape posed from object's Transform with body id bodyId; scale is the storage's.
layer::PosedShape getTransformedShapeForBody(const layer::ShapeRef& shape, const ObjectId& object, layer::BodyId bodyId,
                                             const model::Data_value_storage& statics,
                                             const model::Data_value_storage& frameValues,
                                             const model::Topology& topology, float scale);

// The shapes of the participants' bodies, each posed with its body id.
PosedShapes poseParticipants(const CollisionShapeStorage& storage, const CollisionParticipants& participants,
                             const model::Topology& topology, const model::Data_value_storage& statics,
                             const model::Data_value_storage& frameValues);

// Closest hit of a ray (scene units) with the colliders the filter admits, posed at frame, and the floor when
// the filter has it. std::out_of_range for a frame outside the scene's animation.
std::optional<RayHit> castRay(const CollisionShapeStorage& storage, const Scene& scene, std::uint64_t frame,
                              const Eigen::Vector3f& origin, const Eigen::Vector3f& direction, float maxDistance,
                              bool withBackFaces, const ObjectFilter& filter);

// The collision type of object's CollisionMaterial; 0 without one.
int readCollisionType(const ObjectId& object, const model::Topology& topology, const model::Data_value_storage& statics,
                      const model::Data_value_storage& frameValues);

// The objects each object's CollisionMaterial tells to ignore; empty without one.
IgnoredObjectsOf ignoredObjectsReader(const model::Topology& topology);

// Fills info and returns true when the sphere of radius around point (scene units) touches the floor (when
// the filter has it, tested first) or a collider the filter admits.
bool getFirstCollisionWithPoint(CollisionInfoForObject& info, const CollisionShapeStorage& storage,
                                const model::Topology& topology, const model::Data_value_storage& statics,
                                const model::Data_value_storage& frameValues, const Eigen::Vector3f& point,
                                float radius, const ObjectFilter& filter);

// Like getFirstCollisionWithPoint, also answering for colliders up to maxDistance (physics units) away.
bool getMinDistanceToPoint(CollisionInfoForObject& info, const CollisionShapeStorage& storage,
                           const model::Topology& topology, const model::Data_value_storage& statics,
                           const model::Data_value_storage& frameValues, const Eigen::Vector3f& point, float radius,
                           const ObjectFilter& filter, float maxDistance);

// One answer for each of others that object's shape touches at frame (object itself left out).
// std::out_of_range for a frame outside the animation or an object without a shape.
std::vector<CollisionInfoForObject> getAllCollisionForObject(const CollisionShapeStorage& storage,
                                                             const ObjectId& object,
                                                             const std::vector<ObjectId>& others, const Scene& scene,
                                                             std::uint64_t frame);

// Manifolds of the pairs the participants' filter allows (ignore lists read from CollisionMaterial), then of
// every active body against the floor.
std::vector<CollisionManifold> getBodiesCollisionWithAll(const model::Topology& topology, const PosedShapes& posed,
                                                         const CollisionParticipants& participants, float scale);

// Manifolds of the pairs of posed shapes of which exactly one carries a RigidBody.
std::vector<CollisionManifold> getBodiesCollisionWithOthers(const model::Topology& topology, const PosedShapes& posed,
                                                            float scale);

}  // namespace domain::scene::collision
