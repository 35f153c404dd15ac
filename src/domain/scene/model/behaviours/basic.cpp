#include "domain/scene/model/behaviours/basic.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Basic::Basic() = default;
Basic::~Basic() = default;

const Registration<Basic> basicRegistration{
    "Basic",
    "Common properties",
    {
        {"visibility", "Defines if the object is visible in the Viewport window", &Basic::visibility},
        {"selectable", "Defines if the object can be selected in the Viewport window", &Basic::selectable},
        {"custom_selectable",
         "This is the object type used for determining if the object should be rendered in a particular Edit Mode",
         &Basic::custom_selectable},
        {"type_selectable", "", &Basic::type_selectable},
        {"display_in_outliner", "If this is enabled, the object is visible on the Outliner panel",
         &Basic::display_in_outliner},
        {"parent", "The parent of the object", &Basic::parent},
    }};

}  // namespace domain::scene::model::behaviour
