#include "domain/scene/model/behaviours/spring_secondary_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SpringSecondaryMotion::SpringSecondaryMotion() = default;
SpringSecondaryMotion::~SpringSecondaryMotion() = default;

const Registration<SpringSecondaryMotion> springSecondaryMotionRegistration{
    "SpringSecondaryMotion",
    "",
    {
        {"joint_profile", "", &SpringSecondaryMotion::joint_profile},
        {"rotation_stiffness", "", &SpringSecondaryMotion::rotation_stiffness},
        {"rotation_damping", "", &SpringSecondaryMotion::rotation_damping},
        {"translation_stiffness", "", &SpringSecondaryMotion::translation_stiffness},
        {"translation_damping", "", &SpringSecondaryMotion::translation_damping},
        {"global_rotation_matching", "", &SpringSecondaryMotion::global_rotation_matching},
        {"global_translation_matching", "", &SpringSecondaryMotion::global_translation_matching},
    }};

}  // namespace domain::scene::model::behaviour
