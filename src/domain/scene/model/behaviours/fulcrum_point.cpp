#include "domain/scene/model/behaviours/fulcrum_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

FulcrumPoint::FulcrumPoint() = default;
FulcrumPoint::~FulcrumPoint() = default;

const Registration<FulcrumPoint> fulcrumPointRegistration{
    "FulcrumPoint",
    "",
    {
        {"fulcrum_state",
         "Sets the conditions for when the controller should be considered a fulcrum point: Fulcrum means the "
         "controller is considered a fulcrum point when the conditions are met. This is the default value.Enforce "
         "means the controller is always considered a fulcrum point, even when the conditions are not met. If "
         "NotFulcrum is enabled, the controller is never considered a fulcrum point Disabled by default.",
         &FulcrumPoint::fulcrum_state},
        {"collision_radius", "", &FulcrumPoint::collision_radius},
        {"max_speed", "", &FulcrumPoint::max_speed},
    }};

}  // namespace domain::scene::model::behaviour
