#pragma once

#include "domain/scene/collision/queries/object_filter.h"
#include "domain/scene/collision/queries/posed_shapes.h"
#include "domain/scene/collision/queries/shape_storage.h"

#include "common/math/orthogonal_transform.h"

#include <functional>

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

}  // namespace domain::scene::collision
