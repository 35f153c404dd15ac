#include "domain/scene/model/behaviours/trajectory_customization.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TrajectoryCustomization::TrajectoryCustomization() = default;
TrajectoryCustomization::~TrajectoryCustomization() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<TrajectoryCustomization> registration("TrajectoryCustomization");
    reg_class(registration, "");
    reg_property(registration, "global_direction", "", &TrajectoryCustomization::global_direction);
}
