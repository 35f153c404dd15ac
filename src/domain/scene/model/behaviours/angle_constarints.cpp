#include "domain/scene/model/behaviours/angle_constarints.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/rigid_body.h"

namespace domain::scene::model::behaviour {

AngleConstraints::AngleConstraints() = default;
AngleConstraints::~AngleConstraints() = default;

const Registration<AngleConstraints> angleConstraintsRegistration{
    "AngleConstraints",
    "",
    {
        {"rigid_body_parent", "", &AngleConstraints::rigid_body_parent},
        {"rigid_body_child", "", &AngleConstraints::rigid_body_child},
        {"min_angle", "", &AngleConstraints::min_angle},
        {"max_angle", "", &AngleConstraints::max_angle},
        {"rotation_offset", "", &AngleConstraints::rotation_offset},
    }};

}  // namespace domain::scene::model::behaviour
