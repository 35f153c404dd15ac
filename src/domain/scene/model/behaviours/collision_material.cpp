#include "domain/scene/model/behaviours/collision_material.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CollisionMaterial::CollisionMaterial() = default;
CollisionMaterial::~CollisionMaterial() = default;

namespace {

void registerCollisionMaterial() {
    rttr::registration::class_<CollisionMaterial> registration("CollisionMaterial");
    reg_class(registration, "");
    reg_property(registration, "collision_type", "", &CollisionMaterial::collision_type);
    reg_property(registration, "friction", "", &CollisionMaterial::friction);
    reg_property(registration, "bounciness", "", &CollisionMaterial::bounciness);
    reg_property(registration, "ignored_objects", "", &CollisionMaterial::ignored_objects);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool collisionMaterialRegistered = (registerCollisionMaterial(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
