#include "domain/scene/model/behaviours/separation_of_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SeparationOfMotion::SeparationOfMotion() = default;
SeparationOfMotion::~SeparationOfMotion() = default;

const Registration<SeparationOfMotion> separationOfMotionRegistration{
    "SeparationOfMotion",
    "",
    {
        {"muscle_stiffness", "", &SeparationOfMotion::muscle_stiffness},
        {"sphere_parameterization", "", &SeparationOfMotion::sphere_parameterization},
    }};

}  // namespace domain::scene::model::behaviour
