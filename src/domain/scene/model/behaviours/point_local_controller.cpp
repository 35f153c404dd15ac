#include "domain/scene/model/behaviours/point_local_controller.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PointLocalController::PointLocalController() = default;
PointLocalController::~PointLocalController() = default;

const Registration<PointLocalController> pointLocalControllerRegistration{
    "PointLocalController",
    "",
    {
        {"swing", "", &PointLocalController::swing},
        {"direction", "", &PointLocalController::direction},
        {"twist", "", &PointLocalController::twist},
        {"forward_kinematic", "", &PointLocalController::forward_kinematic},
        {"ignore_key_fixation", "", &PointLocalController::ignore_key_fixation},
        {"fixed_in_fk_keys", "", &PointLocalController::fixed_in_fk_keys},
    }};

}  // namespace domain::scene::model::behaviour
