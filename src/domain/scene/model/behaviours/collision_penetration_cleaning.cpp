#include "domain/scene/model/behaviours/collision_penetration_cleaning.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CollisionPenetrationCleaning::CollisionPenetrationCleaning() = default;
CollisionPenetrationCleaning::~CollisionPenetrationCleaning() = default;

namespace {

void registerCollisionPenetrationCleaning() {
    rttr::registration::class_<CollisionPenetrationCleaning> registration("CollisionPenetrationCleaning");
    reg_class(registration, "");
    reg_property(registration, "muscle_stiffness", "", &CollisionPenetrationCleaning::muscle_stiffness);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool collisionPenetrationCleaningRegistered = (registerCollisionPenetrationCleaning(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
