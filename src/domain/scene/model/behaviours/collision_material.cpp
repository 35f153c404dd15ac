#include "domain/scene/model/behaviours/collision_material.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CollisionMaterial::CollisionMaterial() = default;
CollisionMaterial::~CollisionMaterial() = default;

const Registration<CollisionMaterial> collisionMaterialRegistration{
    "CollisionMaterial",
    "",
    {
        {"collision_type", "", &CollisionMaterial::collision_type},
        {"friction", "", &CollisionMaterial::friction},
        {"bounciness", "", &CollisionMaterial::bounciness},
        {"ignored_objects", "", &CollisionMaterial::ignored_objects},
    }};

}  // namespace domain::scene::model::behaviour
