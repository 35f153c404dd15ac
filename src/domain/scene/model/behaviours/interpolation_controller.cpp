#include "domain/scene/model/behaviours/interpolation_controller.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

InterpolationController::InterpolationController() = default;
InterpolationController::~InterpolationController() = default;

namespace {

void registerInterpolationController() {
    rttr::registration::class_<InterpolationController> registration("InterpolationController");
    reg_class(registration, "");
    reg_property(registration, "object_ids", "", &InterpolationController::object_ids);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool interpolationControllerRegistered = (registerInterpolationController(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
