#include "domain/scene/model/behaviours/interpolation_controller.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

InterpolationController::InterpolationController() = default;
InterpolationController::~InterpolationController() = default;

const Registration<InterpolationController> interpolationControllerRegistration{
    "InterpolationController",
    "",
    {
        {"object_ids", "", &InterpolationController::object_ids},
    }};

}  // namespace domain::scene::model::behaviour
