#include "domain/scene/model/behaviours/constraint_view.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ConstraintView::ConstraintView() = default;
ConstraintView::~ConstraintView() = default;

namespace {

void registerConstraintView() {
    rttr::registration::class_<ConstraintView> registration("ConstraintView");
    reg_class(registration, "");
    reg_property(registration, "active", "", &ConstraintView::active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool constraintViewRegistered = (registerConstraintView(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
