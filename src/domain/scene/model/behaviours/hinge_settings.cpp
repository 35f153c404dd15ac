#include "domain/scene/model/behaviours/hinge_settings.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

HingeSettings::HingeSettings() = default;
HingeSettings::~HingeSettings() = default;

const Registration<HingeSettings> hingeSettingsRegistration{
    "HingeSettings",
    "",
    {
        {"create_direction_controller",
         "If this is enabled, a direction controller is added when a hinge connection is created for the prototype "
         "component.",
         &HingeSettings::create_direction_controller},
        {"direction_controller_is_right",
         "This parameter should be enabled (or disabled) to flip the Direction controller.",
         &HingeSettings::direction_controller_is_right},
        {"direction_controller_length", "Sets the length of the direction controller.",
         &HingeSettings::direction_controller_length},
        {"is_additional",
         "Should be enabled when you create a second Hinge connection in a row (i.e. when the previous prototype "
         "already has a Hinge connection).",
         &HingeSettings::is_additional},
    }};

}  // namespace domain::scene::model::behaviour
