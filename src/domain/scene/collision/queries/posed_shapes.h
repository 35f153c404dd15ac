#pragma once

#include <unordered_map>

#include "domain/scene/collision/layer/posed_shape.h"
#include "domain/scene/collision/queries/collision_ids.h"

namespace domain::scene::collision {

// The shapes of a query, posed in the physics frame, by object.
using PosedShapes = std::unordered_map<ObjectId, layer::PosedShape>;

}  // namespace domain::scene::collision
