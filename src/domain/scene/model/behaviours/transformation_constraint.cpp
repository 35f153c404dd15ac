#include "domain/scene/model/behaviours/transformation_constraint.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"

namespace domain::scene::model::behaviour {

TransformationConstraint::TransformationConstraint() = default;
TransformationConstraint::~TransformationConstraint() = default;

const Registration<TransformationConstraint> transformationConstraintRegistration{
    "TransformationConstraint",
    "",
    {
        {"parent_transform_type", "", &TransformationConstraint::parent_transform_type},
        {"parent_frame", "", &TransformationConstraint::parent_frame},
        {"parent_space_frame", "", &TransformationConstraint::parent_space_frame},
        {"extrapolate", "", &TransformationConstraint::extrapolate},
        {"source_range_min", "", &TransformationConstraint::source_range_min},
        {"source_range_max", "", &TransformationConstraint::source_range_max},
        {"child_transform_type", "", &TransformationConstraint::child_transform_type},
        {"child_frame", "", &TransformationConstraint::child_frame},
        {"child_space_frame", "", &TransformationConstraint::child_space_frame},
        {"x_source_axis", "", &TransformationConstraint::x_source_axis},
        {"y_source_axis", "", &TransformationConstraint::y_source_axis},
        {"z_source_axis", "", &TransformationConstraint::z_source_axis},
        {"target_range_min", "", &TransformationConstraint::target_range_min},
        {"target_range_max", "", &TransformationConstraint::target_range_max},
        {"translation_offset", "", &TransformationConstraint::translation_offset},
        {"rotation_offset", "", &TransformationConstraint::rotation_offset},
        {"affects_parent", "", &TransformationConstraint::affects_parent},
        {"affects_child", "", &TransformationConstraint::affects_child},
        {"is_active", "", &TransformationConstraint::is_active},
    }};

}  // namespace domain::scene::model::behaviour
