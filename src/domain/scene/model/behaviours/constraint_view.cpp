#include "domain/scene/model/behaviours/constraint_view.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ConstraintView::ConstraintView() = default;
ConstraintView::~ConstraintView() = default;

const Registration<ConstraintView> constraintViewRegistration{"ConstraintView",
                                                              "",
                                                              {
                                                                  {"active", "", &ConstraintView::active},
                                                              }};

}  // namespace domain::scene::model::behaviour
