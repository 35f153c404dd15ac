#include "domain/scene/model/behaviours/physics_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PhysicsPoint::PhysicsPoint() = default;
PhysicsPoint::~PhysicsPoint() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<PhysicsPoint> registration("PhysicsPoint");
    reg_class(registration, "");
}
