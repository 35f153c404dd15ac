#include "domain/scene/model/behaviours/separation_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SeparationMotion::SeparationMotion() = default;
SeparationMotion::~SeparationMotion() = default;

const Registration<SeparationMotion> separationMotionRegistration{
    "SeparationMotion",
    "",
    {
        {"muscle_stiffness", "", &SeparationMotion::muscle_stiffness},
    }};

}  // namespace domain::scene::model::behaviour
