#include "domain/scene/model/behaviours/relaxation_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RelaxationPoint::RelaxationPoint() = default;
RelaxationPoint::~RelaxationPoint() = default;

const Registration<RelaxationPoint> relaxationPointRegistration{
    "RelaxationPoint",
    "",
    {
        {"global_position", "", &RelaxationPoint::global_position},
        {"cached_global_position", "", &RelaxationPoint::cached_global_position},
        {"is_actual", "", &RelaxationPoint::is_actual},
        {"is_fixed", "", &RelaxationPoint::is_fixed},
        {"set_after_relaxation", "", &RelaxationPoint::set_after_relaxation},
    }};

}  // namespace domain::scene::model::behaviour
