#include "domain/scene/model/behaviours/limb_direction.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

LimbDirection::LimbDirection() = default;
LimbDirection::~LimbDirection() = default;

const Registration<LimbDirection> limbDirectionRegistration{
    "LimbDirection",
    "",
    {
        {"length", "", &LimbDirection::length},
        {"is_right_handed", "", &LimbDirection::is_right_handed},
        {"is_active", "", &LimbDirection::is_active},
    }};

}  // namespace domain::scene::model::behaviour
