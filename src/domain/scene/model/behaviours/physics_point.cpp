#include "domain/scene/model/behaviours/physics_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PhysicsPoint::PhysicsPoint() = default;
PhysicsPoint::~PhysicsPoint() = default;

const Registration<PhysicsPoint> physicsPointRegistration{"PhysicsPoint", "", {}};

}  // namespace domain::scene::model::behaviour
