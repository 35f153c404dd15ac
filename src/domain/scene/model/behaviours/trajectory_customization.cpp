#include "domain/scene/model/behaviours/trajectory_customization.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TrajectoryCustomization::TrajectoryCustomization() = default;
TrajectoryCustomization::~TrajectoryCustomization() = default;

const Registration<TrajectoryCustomization> trajectoryCustomizationRegistration{
    "TrajectoryCustomization",
    "",
    {
        {"global_direction", "", &TrajectoryCustomization::global_direction},
    }};

}  // namespace domain::scene::model::behaviour
