#include "domain/scene/model/behaviours/pivot_customization.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PivotCustomization::PivotCustomization() = default;
PivotCustomization::~PivotCustomization() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<PivotCustomization> registration("PivotCustomization");
    reg_class(registration, "");
    reg_property(registration, "position", "", &PivotCustomization::position);
    reg_property(registration, "rotation", "", &PivotCustomization::rotation);
}
