#pragma once

#include <cstdint>
#include <unordered_set>

#include "domain/scene/collision/queries/collision_ids.h"

namespace domain::scene::collision {

// Which objects a query considers.
struct ObjectFilter {
    // The listed objects.
    std::unordered_set<ObjectId> objects;
    // 0: only the listed objects; 1: every object except the listed ones; any other value: every object.
    std::int32_t mode = 2;
    // Whether the floor, the plane y = 0 of the scene, takes part.
    bool with_floor = true;

    // True when the filter lets object take part.
    bool admits(const ObjectId& object) const {
        if (mode == 0) return objects.count(object) > 0;
        if (mode == 1) return objects.count(object) == 0;
        return true;
    }
};

}  // namespace domain::scene::collision
