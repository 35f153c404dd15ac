#include "domain/scene/model/behaviours/physics_corrector.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PhysicsCorrector::PhysicsCorrector() = default;
PhysicsCorrector::~PhysicsCorrector() = default;

const Registration<PhysicsCorrector> physicsCorrectorRegistration{"PhysicsCorrector", "", {}};

}  // namespace domain::scene::model::behaviour
