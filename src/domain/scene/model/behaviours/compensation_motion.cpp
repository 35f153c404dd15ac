#include "domain/scene/model/behaviours/compensation_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CompensationMotion::CompensationMotion() = default;
CompensationMotion::~CompensationMotion() = default;

namespace {

void registerCompensationMotion() {
    rttr::registration::class_<CompensationMotion> registration("CompensationMotion");
    reg_class(registration, "");
    reg_property(registration, "muscle_stiffness", "", &CompensationMotion::muscle_stiffness);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool compensationMotionRegistered = (registerCompensationMotion(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
