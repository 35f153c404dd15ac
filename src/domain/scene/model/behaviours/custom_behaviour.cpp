#include "domain/scene/model/behaviours/custom_behaviour.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CustomBehaviour::CustomBehaviour() = default;
CustomBehaviour::~CustomBehaviour() = default;

namespace {

void registerCustomBehaviour() {
    rttr::registration::class_<CustomBehaviour> registration("CustomBehaviour");
    reg_class(registration, "");
    reg_property(registration, "datas", "", &CustomBehaviour::datas);
    reg_property(registration, "settings", "", &CustomBehaviour::settings);
    reg_property(registration, "objects", "", &CustomBehaviour::objects);
    reg_property(registration, "behaviours", "", &CustomBehaviour::behaviours);
    reg_property(registration, "behaviourName", "", &CustomBehaviour::behaviourName);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool customBehaviourRegistered = (registerCustomBehaviour(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
