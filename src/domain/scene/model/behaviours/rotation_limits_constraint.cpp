#include "domain/scene/model/behaviours/rotation_limits_constraint.h"

#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RotationLimitsConstraint::RotationLimitsConstraint() = default;
RotationLimitsConstraint::~RotationLimitsConstraint() = default;

namespace {

void registerRotationLimitsConstraint() {
    rttr::registration::class_<RotationLimitsConstraint> registration("RotationLimitsConstraint");
    reg_class(registration, "");
    reg_property(registration, "parent_frame", "", &RotationLimitsConstraint::parent_frame);
    reg_property(registration, "parent_space_frame", "", &RotationLimitsConstraint::parent_space_frame);
    reg_property(registration, "child_frame", "", &RotationLimitsConstraint::child_frame);
    reg_property(registration, "child_space_frame", "", &RotationLimitsConstraint::child_space_frame);
    reg_property(registration, "min_angles", "", &RotationLimitsConstraint::min_angles);
    reg_property(registration, "max_angles", "", &RotationLimitsConstraint::max_angles);
    reg_property(registration, "rotation_offset", "", &RotationLimitsConstraint::rotation_offset);
    reg_property(registration, "child_rotation_offset", "", &RotationLimitsConstraint::child_rotation_offset);
    reg_property(registration, "affects_parent", "", &RotationLimitsConstraint::affects_parent);
    reg_property(registration, "affects_child", "", &RotationLimitsConstraint::affects_child);
    reg_property(registration, "is_active", "", &RotationLimitsConstraint::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool rotationLimitsConstraintRegistered = (registerRotationLimitsConstraint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
