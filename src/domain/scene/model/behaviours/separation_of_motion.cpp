#include "domain/scene/model/behaviours/separation_of_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SeparationOfMotion::SeparationOfMotion() = default;
SeparationOfMotion::~SeparationOfMotion() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<SeparationOfMotion> registration("SeparationOfMotion");
    reg_class(registration, "");
    reg_property(registration, "muscle_stiffness", "", &SeparationOfMotion::muscle_stiffness);
    reg_property(registration, "sphere_parameterization", "", &SeparationOfMotion::sphere_parameterization);
}
