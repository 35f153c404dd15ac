#include "domain/scene/model/behaviours/physics_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PhysicsPoint::PhysicsPoint() = default;
PhysicsPoint::~PhysicsPoint() = default;

namespace {

void registerPhysicsPoint() {
    rttr::registration::class_<PhysicsPoint> registration("PhysicsPoint");
    reg_class(registration, "");
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool physicsPointRegistered = (registerPhysicsPoint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
