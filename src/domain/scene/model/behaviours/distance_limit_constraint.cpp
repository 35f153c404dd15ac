#include "domain/scene/model/behaviours/distance_limit_constraint.h"

#include "domain/scene/model/behaviours/relaxation_point.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

DistanceLimitConstraint::DistanceLimitConstraint() = default;
DistanceLimitConstraint::~DistanceLimitConstraint() = default;

namespace {

void registerDistanceLimitConstraint() {
    rttr::registration::class_<DistanceLimitConstraint> registration("DistanceLimitConstraint");
    reg_class(registration, "");
    reg_property(registration, "parent_point", "", &DistanceLimitConstraint::parent_point);
    reg_property(registration, "child_point", "", &DistanceLimitConstraint::child_point);
    reg_property(registration, "min_length", "", &DistanceLimitConstraint::min_length);
    reg_property(registration, "max_length", "", &DistanceLimitConstraint::max_length);
    reg_property(registration, "affects_parent", "", &DistanceLimitConstraint::affects_parent);
    reg_property(registration, "affects_child", "", &DistanceLimitConstraint::affects_child);
    reg_property(registration, "is_active", "", &DistanceLimitConstraint::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool distanceLimitConstraintRegistered = (registerDistanceLimitConstraint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
