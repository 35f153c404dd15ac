#include "domain/scene/model/behaviours/spring_secondary_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SpringSecondaryMotion::SpringSecondaryMotion() = default;
SpringSecondaryMotion::~SpringSecondaryMotion() = default;

namespace {

void registerSpringSecondaryMotion() {
    rttr::registration::class_<SpringSecondaryMotion> registration("SpringSecondaryMotion");
    reg_class(registration, "");
    reg_property(registration, "joint_profile", "", &SpringSecondaryMotion::joint_profile);
    reg_property(registration, "rotation_stiffness", "", &SpringSecondaryMotion::rotation_stiffness);
    reg_property(registration, "rotation_damping", "", &SpringSecondaryMotion::rotation_damping);
    reg_property(registration, "translation_stiffness", "", &SpringSecondaryMotion::translation_stiffness);
    reg_property(registration, "translation_damping", "", &SpringSecondaryMotion::translation_damping);
    reg_property(registration, "global_rotation_matching", "", &SpringSecondaryMotion::global_rotation_matching);
    reg_property(registration, "global_translation_matching", "", &SpringSecondaryMotion::global_translation_matching);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool springSecondaryMotionRegistered = (registerSpringSecondaryMotion(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
