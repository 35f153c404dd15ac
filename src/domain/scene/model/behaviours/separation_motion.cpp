#include "domain/scene/model/behaviours/separation_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SeparationMotion::SeparationMotion() = default;
SeparationMotion::~SeparationMotion() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<SeparationMotion> registration("SeparationMotion");
    reg_class(registration, "");
    reg_property(registration, "muscle_stiffness", "", &SeparationMotion::muscle_stiffness);
}
