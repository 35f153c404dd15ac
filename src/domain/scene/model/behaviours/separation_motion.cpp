#include "domain/scene/model/behaviours/separation_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SeparationMotion::SeparationMotion() = default;
SeparationMotion::~SeparationMotion() = default;

namespace {

void registerSeparationMotion() {
    rttr::registration::class_<SeparationMotion> registration("SeparationMotion");
    reg_class(registration, "");
    reg_property(registration, "muscle_stiffness", "", &SeparationMotion::muscle_stiffness);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool separationMotionRegistered = (registerSeparationMotion(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
