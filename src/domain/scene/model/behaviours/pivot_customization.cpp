#include "domain/scene/model/behaviours/pivot_customization.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PivotCustomization::PivotCustomization() = default;
PivotCustomization::~PivotCustomization() = default;

const Registration<PivotCustomization> pivotCustomizationRegistration{
    "PivotCustomization",
    "",
    {
        {"position", "", &PivotCustomization::position},
        {"rotation", "", &PivotCustomization::rotation},
    }};

}  // namespace domain::scene::model::behaviour
