#include "domain/scene/model/behaviours/spot_light.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

SpotLight::SpotLight() = default;
SpotLight::~SpotLight() = default;

const Registration<SpotLight> spotLightRegistration{"SpotLight",
                                                    "",
                                                    {
                                                        {"color", "", &SpotLight::color},
                                                        {"intensity", "", &SpotLight::intensity},
                                                        {"falloff_distance", "", &SpotLight::falloff_distance},
                                                        {"cone_inner_angle", "", &SpotLight::cone_inner_angle},
                                                        {"cone_outer_angle", "", &SpotLight::cone_outer_angle},
                                                    }};

}  // namespace domain::scene::model::behaviour
