#include "domain/scene/model/behaviours/compensation_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CompensationMotion::CompensationMotion() = default;
CompensationMotion::~CompensationMotion() = default;

const Registration<CompensationMotion> compensationMotionRegistration{
    "CompensationMotion",
    "",
    {
        {"muscle_stiffness", "", &CompensationMotion::muscle_stiffness},
    }};

}  // namespace domain::scene::model::behaviour
