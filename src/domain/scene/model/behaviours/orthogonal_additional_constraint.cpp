#include "domain/scene/model/behaviours/orthogonal_additional_constraint.h"

#include "domain/scene/model/behaviours/classic_chain.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

OrthogonalAdditionalConstraint::OrthogonalAdditionalConstraint() = default;
OrthogonalAdditionalConstraint::~OrthogonalAdditionalConstraint() = default;

const Registration<OrthogonalAdditionalConstraint> orthogonalAdditionalConstraintRegistration{
    "OrthogonalAdditionalConstraint",
    "",
    {
        {"chain", "", &OrthogonalAdditionalConstraint::chain},
        {"direction", "", &OrthogonalAdditionalConstraint::direction},
        {"offsets", "", &OrthogonalAdditionalConstraint::offsets},
        {"is_active", "", &OrthogonalAdditionalConstraint::is_active},
    }};

}  // namespace domain::scene::model::behaviour
