#include "domain/scene/model/behaviours/rotation_limits_constraint.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"

namespace domain::scene::model::behaviour {

RotationLimitsConstraint::RotationLimitsConstraint() = default;
RotationLimitsConstraint::~RotationLimitsConstraint() = default;

const Registration<RotationLimitsConstraint> rotationLimitsConstraintRegistration{
    "RotationLimitsConstraint",
    "",
    {
        {"parent_frame", "", &RotationLimitsConstraint::parent_frame},
        {"parent_space_frame", "", &RotationLimitsConstraint::parent_space_frame},
        {"child_frame", "", &RotationLimitsConstraint::child_frame},
        {"child_space_frame", "", &RotationLimitsConstraint::child_space_frame},
        {"min_angles", "", &RotationLimitsConstraint::min_angles},
        {"max_angles", "", &RotationLimitsConstraint::max_angles},
        {"rotation_offset", "", &RotationLimitsConstraint::rotation_offset},
        {"child_rotation_offset", "", &RotationLimitsConstraint::child_rotation_offset},
        {"affects_parent", "", &RotationLimitsConstraint::affects_parent},
        {"affects_child", "", &RotationLimitsConstraint::affects_child},
        {"is_active", "", &RotationLimitsConstraint::is_active},
    }};

}  // namespace domain::scene::model::behaviour
