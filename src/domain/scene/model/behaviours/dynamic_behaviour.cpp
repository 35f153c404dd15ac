#include "domain/scene/model/behaviours/dynamic_behaviour.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

DynamicBehaviour::DynamicBehaviour() = default;
DynamicBehaviour::~DynamicBehaviour() = default;

namespace {

void registerDynamicBehaviour() {
    rttr::registration::class_<DynamicBehaviour> registration("DynamicBehaviour");
    reg_class(registration, "");
    reg_property(registration, "behaviours", "", &DynamicBehaviour::behaviours);
    reg_property(registration, "behaviourNames", "", &DynamicBehaviour::behaviourNames);
    reg_property(registration, "behaviourName", "", &DynamicBehaviour::behaviourName);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool dynamicBehaviourRegistered = (registerDynamicBehaviour(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
