#include "domain/scene/model/behaviours/relaxation_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RelaxationPoint::RelaxationPoint() = default;
RelaxationPoint::~RelaxationPoint() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<RelaxationPoint> registration("RelaxationPoint");
    reg_class(registration, "");
    reg_property(registration, "global_position", "", &RelaxationPoint::global_position);
    reg_property(registration, "cached_global_position", "", &RelaxationPoint::cached_global_position);
    reg_property(registration, "is_actual", "", &RelaxationPoint::is_actual);
    reg_property(registration, "is_fixed", "", &RelaxationPoint::is_fixed);
    reg_property(registration, "set_after_relaxation", "", &RelaxationPoint::set_after_relaxation);
}
