#include "domain/scene/model/behaviours/constraint.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Constraint::Constraint() = default;
Constraint::~Constraint() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<Constraint> registration("Constraint");
    reg_class(registration, "");
    reg_property(registration, "constraint_setting", "", &Constraint::constraint_setting);
    reg_property(registration, "relative_data", "", &Constraint::relative_data);
}
