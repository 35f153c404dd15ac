#include "domain/scene/model/behaviours/physics_body.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PhysicsBody::PhysicsBody() = default;
PhysicsBody::~PhysicsBody() = default;

namespace {

void registerPhysicsBody() {
    rttr::registration::class_<PhysicsBody> registration("PhysicsBody");
    reg_class(registration, "");
    reg_property(registration, "pull_up_multiplier", "", &PhysicsBody::pull_up_multiplier);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool physicsBodyRegistered = (registerPhysicsBody(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
