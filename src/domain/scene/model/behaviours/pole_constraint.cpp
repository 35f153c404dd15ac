#include "domain/scene/model/behaviours/pole_constraint.h"

#include "domain/scene/model/behaviours/classic_chain.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PoleConstraint::PoleConstraint() = default;
PoleConstraint::~PoleConstraint() = default;

const Registration<PoleConstraint> poleConstraintRegistration{"PoleConstraint",
                                                              "",
                                                              {
                                                                  {"chain", "", &PoleConstraint::chain},
                                                                  {"direction", "", &PoleConstraint::direction},
                                                                  {"is_active", "", &PoleConstraint::is_active},
                                                              }};

}  // namespace domain::scene::model::behaviour
