#include "domain/scene/model/behaviours/point_light.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PointLight::PointLight() = default;
PointLight::~PointLight() = default;

const Registration<PointLight> pointLightRegistration{"PointLight",
                                                      "",
                                                      {
                                                          {"color", "", &PointLight::color},
                                                          {"intensity", "", &PointLight::intensity},
                                                          {"falloff_radius", "", &PointLight::falloff_radius},
                                                      }};

}  // namespace domain::scene::model::behaviour
