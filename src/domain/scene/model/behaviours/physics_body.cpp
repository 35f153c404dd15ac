#include "domain/scene/model/behaviours/physics_body.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PhysicsBody::PhysicsBody() = default;
PhysicsBody::~PhysicsBody() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<PhysicsBody> registration("PhysicsBody");
    reg_class(registration, "");
    reg_property(registration, "pull_up_multiplier", "", &PhysicsBody::pull_up_multiplier);
}
