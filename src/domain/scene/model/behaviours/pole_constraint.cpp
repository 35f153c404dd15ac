#include "domain/scene/model/behaviours/pole_constraint.h"

#include "domain/scene/model/behaviours/classic_chain.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PoleConstraint::PoleConstraint() = default;
PoleConstraint::~PoleConstraint() = default;

namespace {

void registerPoleConstraint() {
    rttr::registration::class_<PoleConstraint> registration("PoleConstraint");
    reg_class(registration, "");
    reg_property(registration, "chain", "", &PoleConstraint::chain);
    reg_property(registration, "direction", "", &PoleConstraint::direction);
    reg_property(registration, "is_active", "", &PoleConstraint::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool poleConstraintRegistered = (registerPoleConstraint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
