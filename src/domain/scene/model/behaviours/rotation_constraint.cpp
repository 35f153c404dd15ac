#include "domain/scene/model/behaviours/rotation_constraint.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"

namespace domain::scene::model::behaviour {

RotationConstraint::RotationConstraint() = default;
RotationConstraint::~RotationConstraint() = default;

const Registration<RotationConstraint> rotationConstraintRegistration{
    "RotationConstraint",
    "",
    {
        {"parent_frame", "", &RotationConstraint::parent_frame},
        {"parent_space_frame", "", &RotationConstraint::parent_space_frame},
        {"child_frame", "", &RotationConstraint::child_frame},
        {"child_space_frame", "", &RotationConstraint::child_space_frame},
        {"rotation_offset", "", &RotationConstraint::rotation_offset},
        {"affects_parent", "", &RotationConstraint::affects_parent},
        {"affects_child", "", &RotationConstraint::affects_child},
        {"is_active", "", &RotationConstraint::is_active},
    }};

}  // namespace domain::scene::model::behaviour
