#include "domain/scene/model/behaviours/interpolation_controller.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

InterpolationController::InterpolationController() = default;
InterpolationController::~InterpolationController() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<InterpolationController> registration("InterpolationController");
    reg_class(registration, "");
    reg_property(registration, "object_ids", "", &InterpolationController::object_ids);
}
