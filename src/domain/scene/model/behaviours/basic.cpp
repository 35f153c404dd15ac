#include "domain/scene/model/behaviours/basic.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Basic::Basic() = default;
Basic::~Basic() = default;

namespace {

void registerBasic() {
    rttr::registration::class_<Basic> registration("Basic");
    reg_class(registration, "Common properties");
    reg_property(registration, "visibility", "Defines if the object is visible in the Viewport window", &Basic::visibility);
    reg_property(registration, "selectable", "Defines if the object can be selected in the Viewport window", &Basic::selectable);
    reg_property(registration, "custom_selectable", "This is the object type used for determining if the object should be rendered in a particular Edit Mode", &Basic::custom_selectable);
    reg_property(registration, "type_selectable", "", &Basic::type_selectable);
    reg_property(registration, "display_in_outliner", "If this is enabled, the object is visible on the Outliner panel", &Basic::display_in_outliner);
    reg_property(registration, "parent", "The parent of the object", &Basic::parent);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool basicRegistered = (registerBasic(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
