#include "domain/scene/model/behaviours/constraint_view.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ConstraintView::ConstraintView() = default;
ConstraintView::~ConstraintView() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<ConstraintView> registration("ConstraintView");
    reg_class(registration, "");
    reg_property(registration, "active", "", &ConstraintView::active);
}
