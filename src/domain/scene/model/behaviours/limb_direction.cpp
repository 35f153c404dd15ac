#include "domain/scene/model/behaviours/limb_direction.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

LimbDirection::LimbDirection() = default;
LimbDirection::~LimbDirection() = default;

namespace {

void registerLimbDirection() {
    rttr::registration::class_<LimbDirection> registration("LimbDirection");
    reg_class(registration, "");
    reg_property(registration, "length", "", &LimbDirection::length);
    reg_property(registration, "is_right_handed", "", &LimbDirection::is_right_handed);
    reg_property(registration, "is_active", "", &LimbDirection::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool limbDirectionRegistered = (registerLimbDirection(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
