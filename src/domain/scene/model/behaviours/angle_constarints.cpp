#include "domain/scene/model/behaviours/angle_constarints.h"

#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AngleConstraints::AngleConstraints() = default;
AngleConstraints::~AngleConstraints() = default;

namespace {

void registerAngleConstraints() {
    rttr::registration::class_<AngleConstraints> registration("AngleConstraints");
    reg_class(registration, "");
    reg_property(registration, "rigid_body_parent", "", &AngleConstraints::rigid_body_parent);
    reg_property(registration, "rigid_body_child", "", &AngleConstraints::rigid_body_child);
    reg_property(registration, "min_angle", "", &AngleConstraints::min_angle);
    reg_property(registration, "max_angle", "", &AngleConstraints::max_angle);
    reg_property(registration, "rotation_offset", "", &AngleConstraints::rotation_offset);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool angleConstarintsRegistered = (registerAngleConstraints(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
