#include "domain/scene/model/behaviours/separation_of_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SeparationOfMotion::SeparationOfMotion() = default;
SeparationOfMotion::~SeparationOfMotion() = default;

namespace {

void registerSeparationOfMotion() {
    rttr::registration::class_<SeparationOfMotion> registration("SeparationOfMotion");
    reg_class(registration, "");
    reg_property(registration, "muscle_stiffness", "", &SeparationOfMotion::muscle_stiffness);
    reg_property(registration, "sphere_parameterization", "", &SeparationOfMotion::sphere_parameterization);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool separationOfMotionRegistered = (registerSeparationOfMotion(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
