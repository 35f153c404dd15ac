#include "domain/scene/model/behaviours/point_light.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PointLight::PointLight() = default;
PointLight::~PointLight() = default;

namespace {

void registerPointLight() {
    rttr::registration::class_<PointLight> registration("PointLight");
    reg_class(registration, "");
    reg_property(registration, "color", "", &PointLight::color);
    reg_property(registration, "intensity", "", &PointLight::intensity);
    reg_property(registration, "falloff_radius", "", &PointLight::falloff_radius);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool pointLightRegistered = (registerPointLight(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
