#include "domain/scene/model/behaviours/collision_penetration_cleaning.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CollisionPenetrationCleaning::CollisionPenetrationCleaning() = default;
CollisionPenetrationCleaning::~CollisionPenetrationCleaning() = default;

const Registration<CollisionPenetrationCleaning> collisionPenetrationCleaningRegistration{
    "CollisionPenetrationCleaning",
    "",
    {
        {"muscle_stiffness", "", &CollisionPenetrationCleaning::muscle_stiffness},
    }};

}  // namespace domain::scene::model::behaviour
