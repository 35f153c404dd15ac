#include "domain/scene/model/behaviours/twist.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Twist::Twist() = default;
Twist::~Twist() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<Twist> registration("Twist");
    reg_class(registration, "");
    reg_property(registration, "input_rotation_axis", "", &Twist::input_rotation_axis);
    reg_property(registration, "output_rotation_axis", "", &Twist::output_rotation_axis);
    reg_property(registration, "strength", "", &Twist::strength);
}
