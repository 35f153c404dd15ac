#include "domain/scene/model/behaviours/point_local_controller.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PointLocalController::PointLocalController() = default;
PointLocalController::~PointLocalController() = default;

namespace {

void registerPointLocalController() {
    rttr::registration::class_<PointLocalController> registration("PointLocalController");
    reg_class(registration, "");
    reg_property(registration, "swing", "", &PointLocalController::swing);
    reg_property(registration, "direction", "", &PointLocalController::direction);
    reg_property(registration, "twist", "", &PointLocalController::twist);
    reg_property(registration, "forward_kinematic", "", &PointLocalController::forward_kinematic);
    reg_property(registration, "ignore_key_fixation", "", &PointLocalController::ignore_key_fixation);
    reg_property(registration, "fixed_in_fk_keys", "", &PointLocalController::fixed_in_fk_keys);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool pointLocalControllerRegistered = (registerPointLocalController(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
