#include "domain/scene/model/behaviours/twist.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Twist::Twist() = default;
Twist::~Twist() = default;

namespace {

void registerTwist() {
    rttr::registration::class_<Twist> registration("Twist");
    reg_class(registration, "");
    reg_property(registration, "input_rotation_axis", "", &Twist::input_rotation_axis);
    reg_property(registration, "output_rotation_axis", "", &Twist::output_rotation_axis);
    reg_property(registration, "strength", "", &Twist::strength);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool twistRegistered = (registerTwist(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
