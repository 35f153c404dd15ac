#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/math/orthogonal_transform.h"
#include "domain/scene/collision/queries/object_filter.h"
#include "domain/scene/collision/queries/posed_shapes.h"
#include "domain/scene/collision/queries/shape_storage.h"

namespace domain::scene::collision {

// The pose of an object in scene units: its global position and rotation.
using PoseOf = std::function<math::OrthogonalTransform(const ObjectId&)>;

// Places shape (physics frame) at pose (scene units, scaled by scale) with body id body: the posed shape's
// centre of mass is the scaled pose position plus the pose rotation applied to the shape's centre of mass.
layer::PosedShape poseShape(const layer::ShapeRef& shape, const math::OrthogonalTransform& pose, float scale,
                            layer::BodyId body);

// The posed shapes of the storage's objects that filter admits, in the storage's order; body ids count
// the admitted objects from 0.
PosedShapes poseStorage(const CollisionShapeStorage& storage, const ObjectFilter& filter, const PoseOf& poseOf);

// The posed shapes of all the storage's objects; body ids count all entries from 0.
PosedShapes poseStorage(const CollisionShapeStorage& storage, const PoseOf& poseOf);

// The rigid body of an object, if it has one.
using RigidBodyOf = std::function<std::optional<BehaviourId>(const ObjectId&)>;

// The posed shapes of all the storage's objects, those with a rigid body listed in rigidBodyIndex placed
// where a simulation put them (positions in scene units, element i for index i) and the others by poseOf;
// body ids count all entries from 0. Throws std::out_of_range for an index outside positions or rotations.
PosedShapes poseStorage(const CollisionShapeStorage& storage, const std::vector<Eigen::Vector3d>& positions,
                        const std::vector<Eigen::Quaterniond>& rotations,
                        const std::unordered_map<BehaviourId, int>& rigidBodyIndex, const RigidBodyOf& rigidBodyOf,
                        const PoseOf& poseOf);

}  // namespace domain::scene::collision
