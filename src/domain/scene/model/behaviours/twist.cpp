#include "domain/scene/model/behaviours/twist.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Twist::Twist() = default;
Twist::~Twist() = default;

const Registration<Twist> twistRegistration{"Twist",
                                            "",
                                            {
                                                {"input_rotation_axis", "", &Twist::input_rotation_axis},
                                                {"output_rotation_axis", "", &Twist::output_rotation_axis},
                                                {"strength", "", &Twist::strength},
                                            }};

}  // namespace domain::scene::model::behaviour
