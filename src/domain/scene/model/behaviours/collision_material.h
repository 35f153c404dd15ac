#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The collision type, friction and bounciness of its object and the objects it never collides with.
class CollisionMaterial : public Behaviour {
public:
    CollisionMaterial();
    ~CollisionMaterial() override;

    // Integer type of the owner's surfaces; the collision queries report it for a hit on the owner object (int data, 0
    // while null).
    DataRefDef<int, 7> collision_type;
    // Friction of the owner's surfaces (float data, 0 while null).
    DataRefDef<float, 9> friction;
    // Bounciness of the owner's surfaces (float data, 0 while null).
    DataRefDef<float, 9> bounciness;
    // Objects with which the owner never collides.
    std::vector<ObjectId> ignored_objects;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
