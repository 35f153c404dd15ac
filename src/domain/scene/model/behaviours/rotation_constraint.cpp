#include "domain/scene/model/behaviours/rotation_constraint.h"

#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

RotationConstraint::RotationConstraint() = default;
RotationConstraint::~RotationConstraint() = default;

namespace {

void registerRotationConstraint() {
    rttr::registration::class_<RotationConstraint> registration("RotationConstraint");
    reg_class(registration, "");
    reg_property(registration, "parent_frame", "", &RotationConstraint::parent_frame);
    reg_property(registration, "parent_space_frame", "", &RotationConstraint::parent_space_frame);
    reg_property(registration, "child_frame", "", &RotationConstraint::child_frame);
    reg_property(registration, "child_space_frame", "", &RotationConstraint::child_space_frame);
    reg_property(registration, "rotation_offset", "", &RotationConstraint::rotation_offset);
    reg_property(registration, "affects_parent", "", &RotationConstraint::affects_parent);
    reg_property(registration, "affects_child", "", &RotationConstraint::affects_child);
    reg_property(registration, "is_active", "", &RotationConstraint::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool rotationConstraintRegistered = (registerRotationConstraint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
