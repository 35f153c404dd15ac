#include "domain/scene/model/behaviours/secondary_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SecondaryMotion::SecondaryMotion() = default;
SecondaryMotion::~SecondaryMotion() = default;

namespace {

void registerSecondaryMotion() {
    rttr::registration::class_<SecondaryMotion> registration("SecondaryMotion");
    reg_class(registration, "");
    reg_property(registration, "local_blending", "", &SecondaryMotion::local_blending);
    reg_property(registration, "global_blending", "", &SecondaryMotion::global_blending);
    reg_property(registration, "damping", "", &SecondaryMotion::damping);
    reg_property(registration, "air_friction", "", &SecondaryMotion::air_friction);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool secondaryMotionRegistered = (registerSecondaryMotion(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
