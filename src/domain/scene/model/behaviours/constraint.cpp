#include "domain/scene/model/behaviours/constraint.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Constraint::Constraint() = default;
Constraint::~Constraint() = default;

namespace {

void registerConstraint() {
    rttr::registration::class_<Constraint> registration("Constraint");
    reg_class(registration, "");
    reg_property(registration, "constraint_setting", "", &Constraint::constraint_setting);
    reg_property(registration, "relative_data", "", &Constraint::relative_data);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool constraintRegistered = (registerConstraint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
