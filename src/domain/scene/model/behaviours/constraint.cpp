#include "domain/scene/model/behaviours/constraint.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Constraint::Constraint() = default;
Constraint::~Constraint() = default;

const Registration<Constraint> constraintRegistration{"Constraint",
                                                      "",
                                                      {
                                                          {"constraint_setting", "", &Constraint::constraint_setting},
                                                          {"relative_data", "", &Constraint::relative_data},
                                                      }};

}  // namespace domain::scene::model::behaviour
