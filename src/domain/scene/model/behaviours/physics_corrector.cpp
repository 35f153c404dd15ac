#include "domain/scene/model/behaviours/physics_corrector.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PhysicsCorrector::PhysicsCorrector() = default;
PhysicsCorrector::~PhysicsCorrector() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<PhysicsCorrector> registration("PhysicsCorrector");
    reg_class(registration, "");
}
