#include "domain/scene/model/behaviours/auto_physics.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AutoPhysics::AutoPhysics() = default;
AutoPhysics::~AutoPhysics() = default;

namespace {

void registerAutoPhysics() {
    rttr::registration::class_<AutoPhysics> registration("AutoPhysics");
    reg_class(registration, "");
    reg_property(registration, "frame_weight", "", &AutoPhysics::frame_weight);
    reg_property(registration, "rotation_blending", "", &AutoPhysics::rotation_blending);
    reg_property(registration, "vertical_jerk", "", &AutoPhysics::vertical_jerk);
    reg_property(registration, "horizontal_jerk", "", &AutoPhysics::horizontal_jerk);
    reg_property(registration, "priority_frame", "", &AutoPhysics::priority_frame);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool autoPhysicsRegistered = (registerAutoPhysics(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
