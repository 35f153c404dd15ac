#include "domain/scene/model/behaviours/distance_limit_constraint.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/relaxation_point.h"

namespace domain::scene::model::behaviour {

DistanceLimitConstraint::DistanceLimitConstraint() = default;
DistanceLimitConstraint::~DistanceLimitConstraint() = default;

const Registration<DistanceLimitConstraint> distanceLimitConstraintRegistration{
    "DistanceLimitConstraint",
    "",
    {
        {"parent_point", "", &DistanceLimitConstraint::parent_point},
        {"child_point", "", &DistanceLimitConstraint::child_point},
        {"min_length", "", &DistanceLimitConstraint::min_length},
        {"max_length", "", &DistanceLimitConstraint::max_length},
        {"affects_parent", "", &DistanceLimitConstraint::affects_parent},
        {"affects_child", "", &DistanceLimitConstraint::affects_child},
        {"is_active", "", &DistanceLimitConstraint::is_active},
    }};

}  // namespace domain::scene::model::behaviour
