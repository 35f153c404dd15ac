#include "domain/scene/model/behaviours/fulcrum_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

FulcrumPoint::FulcrumPoint() = default;
FulcrumPoint::~FulcrumPoint() = default;

namespace {

void registerFulcrumPoint() {
    rttr::registration::class_<FulcrumPoint> registration("FulcrumPoint");
    reg_class(registration, "");
    reg_property(registration, "fulcrum_state", "Sets the conditions for when the controller should be considered a fulcrum point: Fulcrum means the controller is considered a fulcrum point when the conditions are met. This is the default value.Enforce means the controller is always considered a fulcrum point, even when the conditions are not met. If NotFulcrum is enabled, the controller is never considered a fulcrum point Disabled by default.", &FulcrumPoint::fulcrum_state);
    reg_property(registration, "collision_radius", "", &FulcrumPoint::collision_radius);
    reg_property(registration, "max_speed", "", &FulcrumPoint::max_speed);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool fulcrumPointRegistered = (registerFulcrumPoint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
