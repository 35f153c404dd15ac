#include "domain/scene/model/behaviours/transformation_constraint.h"

#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TransformationConstraint::TransformationConstraint() = default;
TransformationConstraint::~TransformationConstraint() = default;

namespace {

void registerTransformationConstraint() {
    rttr::registration::class_<TransformationConstraint> registration("TransformationConstraint");
    reg_class(registration, "");
    reg_property(registration, "parent_transform_type", "", &TransformationConstraint::parent_transform_type);
    reg_property(registration, "parent_frame", "", &TransformationConstraint::parent_frame);
    reg_property(registration, "parent_space_frame", "", &TransformationConstraint::parent_space_frame);
    reg_property(registration, "extrapolate", "", &TransformationConstraint::extrapolate);
    reg_property(registration, "source_range_min", "", &TransformationConstraint::source_range_min);
    reg_property(registration, "source_range_max", "", &TransformationConstraint::source_range_max);
    reg_property(registration, "child_transform_type", "", &TransformationConstraint::child_transform_type);
    reg_property(registration, "child_frame", "", &TransformationConstraint::child_frame);
    reg_property(registration, "child_space_frame", "", &TransformationConstraint::child_space_frame);
    reg_property(registration, "x_source_axis", "", &TransformationConstraint::x_source_axis);
    reg_property(registration, "y_source_axis", "", &TransformationConstraint::y_source_axis);
    reg_property(registration, "z_source_axis", "", &TransformationConstraint::z_source_axis);
    reg_property(registration, "target_range_min", "", &TransformationConstraint::target_range_min);
    reg_property(registration, "target_range_max", "", &TransformationConstraint::target_range_max);
    reg_property(registration, "translation_offset", "", &TransformationConstraint::translation_offset);
    reg_property(registration, "rotation_offset", "", &TransformationConstraint::rotation_offset);
    reg_property(registration, "affects_parent", "", &TransformationConstraint::affects_parent);
    reg_property(registration, "affects_child", "", &TransformationConstraint::affects_child);
    reg_property(registration, "is_active", "", &TransformationConstraint::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool transformationConstraintRegistered = (registerTransformationConstraint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
