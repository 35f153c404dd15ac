#pragma once

// Private to the collision layer: rays against shapes that are no compounds.

#include <optional>

#include "domain/scene/collision/layer/collide_types.h"
#include "domain/scene/collision/layer/shape_impl.h"

namespace domain::scene::collision::layer::detail {

// A hit in a shape's own frame.
struct LocalHit {
    // Position along the ray.
    float fraction;
    // Triangle hit, -1 for other shapes.
    int triangle = -1;
};

// The closest hit below maxFraction of the ray origin + fraction * direction (shape frame).
std::optional<LocalHit> rayLeaf(const Shape::Impl& s, const Eigen::Vector3f& origin, const Eigen::Vector3f& direction,
                                const RaySettings& settings, float maxFraction);

}  // namespace domain::scene::collision::layer::detail
