#include "domain/scene/model/behaviours/orthogonal_additional_constraint.h"

#include "domain/scene/model/behaviours/classic_chain.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

OrthogonalAdditionalConstraint::OrthogonalAdditionalConstraint() = default;
OrthogonalAdditionalConstraint::~OrthogonalAdditionalConstraint() = default;

namespace {

void registerOrthogonalAdditionalConstraint() {
    rttr::registration::class_<OrthogonalAdditionalConstraint> registration("OrthogonalAdditionalConstraint");
    reg_class(registration, "");
    reg_property(registration, "chain", "", &OrthogonalAdditionalConstraint::chain);
    reg_property(registration, "direction", "", &OrthogonalAdditionalConstraint::direction);
    reg_property(registration, "offsets", "", &OrthogonalAdditionalConstraint::offsets);
    reg_property(registration, "is_active", "", &OrthogonalAdditionalConstraint::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool orthogonalAdditionalConstraintRegistered = (registerOrthogonalAdditionalConstraint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
