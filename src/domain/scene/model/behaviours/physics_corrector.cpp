#include "domain/scene/model/behaviours/physics_corrector.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PhysicsCorrector::PhysicsCorrector() = default;
PhysicsCorrector::~PhysicsCorrector() = default;

namespace {

void registerPhysicsCorrector() {
    rttr::registration::class_<PhysicsCorrector> registration("PhysicsCorrector");
    reg_class(registration, "");
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool physicsCorrectorRegistered = (registerPhysicsCorrector(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
