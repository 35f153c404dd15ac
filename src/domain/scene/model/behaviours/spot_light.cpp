#include "domain/scene/model/behaviours/spot_light.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SpotLight::SpotLight() = default;
SpotLight::~SpotLight() = default;

namespace {

void registerSpotLight() {
    rttr::registration::class_<SpotLight> registration("SpotLight");
    reg_class(registration, "");
    reg_property(registration, "color", "", &SpotLight::color);
    reg_property(registration, "intensity", "", &SpotLight::intensity);
    reg_property(registration, "falloff_distance", "", &SpotLight::falloff_distance);
    reg_property(registration, "cone_inner_angle", "", &SpotLight::cone_inner_angle);
    reg_property(registration, "cone_outer_angle", "", &SpotLight::cone_outer_angle);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool spotLightRegistered = (registerSpotLight(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
