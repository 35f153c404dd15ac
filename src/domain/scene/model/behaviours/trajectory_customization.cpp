#include "domain/scene/model/behaviours/trajectory_customization.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TrajectoryCustomization::TrajectoryCustomization() = default;
TrajectoryCustomization::~TrajectoryCustomization() = default;

namespace {

void registerTrajectoryCustomization() {
    rttr::registration::class_<TrajectoryCustomization> registration("TrajectoryCustomization");
    reg_class(registration, "");
    reg_property(registration, "global_direction", "", &TrajectoryCustomization::global_direction);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool trajectoryCustomizationRegistered = (registerTrajectoryCustomization(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
