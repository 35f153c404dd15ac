#include "domain/scene/model/behaviours/secondary_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SecondaryMotion::SecondaryMotion() = default;
SecondaryMotion::~SecondaryMotion() = default;

const Registration<SecondaryMotion> secondaryMotionRegistration{
    "SecondaryMotion",
    "",
    {
        {"local_blending", "", &SecondaryMotion::local_blending},
        {"global_blending", "", &SecondaryMotion::global_blending},
        {"damping", "", &SecondaryMotion::damping},
        {"air_friction", "", &SecondaryMotion::air_friction},
    }};

}  // namespace domain::scene::model::behaviour
