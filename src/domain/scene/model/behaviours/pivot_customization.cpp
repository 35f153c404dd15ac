#include "domain/scene/model/behaviours/pivot_customization.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PivotCustomization::PivotCustomization() = default;
PivotCustomization::~PivotCustomization() = default;

namespace {

void registerPivotCustomization() {
    rttr::registration::class_<PivotCustomization> registration("PivotCustomization");
    reg_class(registration, "");
    reg_property(registration, "position", "", &PivotCustomization::position);
    reg_property(registration, "rotation", "", &PivotCustomization::rotation);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool pivotCustomizationRegistered = (registerPivotCustomization(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
