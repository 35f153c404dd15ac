#include "domain/scene/model/behaviours/physics_body.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PhysicsBody::PhysicsBody() = default;
PhysicsBody::~PhysicsBody() = default;

const Registration<PhysicsBody> physicsBodyRegistration{
    "PhysicsBody",
    "",
    {
        {"pull_up_multiplier", "", &PhysicsBody::pull_up_multiplier},
    }};

}  // namespace domain::scene::model::behaviour
