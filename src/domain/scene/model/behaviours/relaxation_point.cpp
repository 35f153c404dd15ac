#include "domain/scene/model/behaviours/relaxation_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RelaxationPoint::RelaxationPoint() = default;
RelaxationPoint::~RelaxationPoint() = default;

namespace {

void registerRelaxationPoint() {
    rttr::registration::class_<RelaxationPoint> registration("RelaxationPoint");
    reg_class(registration, "");
    reg_property(registration, "global_position", "", &RelaxationPoint::global_position);
    reg_property(registration, "cached_global_position", "", &RelaxationPoint::cached_global_position);
    reg_property(registration, "is_actual", "", &RelaxationPoint::is_actual);
    reg_property(registration, "is_fixed", "", &RelaxationPoint::is_fixed);
    reg_property(registration, "set_after_relaxation", "", &RelaxationPoint::set_after_relaxation);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool relaxationPointRegistered = (registerRelaxationPoint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
