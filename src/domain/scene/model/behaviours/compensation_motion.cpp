#include "domain/scene/model/behaviours/compensation_motion.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CompensationMotion::CompensationMotion() = default;
CompensationMotion::~CompensationMotion() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<CompensationMotion> registration("CompensationMotion");
    reg_class(registration, "");
    reg_property(registration, "muscle_stiffness", "", &CompensationMotion::muscle_stiffness);
}
