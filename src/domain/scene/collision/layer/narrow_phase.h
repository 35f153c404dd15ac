#pragma once

// Private to the collision layer: contacts between two placed shapes.

#include "domain/scene/collision/layer/collide_types.h"
#include "domain/scene/collision/layer/leaf.h"

namespace domain::scene::collision::layer::detail {

// Hands every contact of leaf a (shape 1) against leaf b (shape 2, of body body2) to collector.
void collideLeaves(const Leaf& a, const Leaf& b, const CollideSettings& settings, BodyId body2,
                   CollideCollector& collector);

}  // namespace domain::scene::collision::layer::detail
