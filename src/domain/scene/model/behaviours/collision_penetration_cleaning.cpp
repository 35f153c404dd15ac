#include "domain/scene/model/behaviours/collision_penetration_cleaning.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CollisionPenetrationCleaning::CollisionPenetrationCleaning() = default;
CollisionPenetrationCleaning::~CollisionPenetrationCleaning() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<CollisionPenetrationCleaning> registration("CollisionPenetrationCleaning");
    reg_class(registration, "");
    reg_property(registration, "muscle_stiffness", "", &CollisionPenetrationCleaning::muscle_stiffness);
}
