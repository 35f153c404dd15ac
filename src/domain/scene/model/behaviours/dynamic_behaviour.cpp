#include "domain/scene/model/behaviours/dynamic_behaviour.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

DynamicBehaviour::DynamicBehaviour() = default;
DynamicBehaviour::~DynamicBehaviour() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<DynamicBehaviour> registration("DynamicBehaviour");
    reg_class(registration, "");
    reg_property(registration, "behaviours", "", &DynamicBehaviour::behaviours);
    reg_property(registration, "behaviourNames", "", &DynamicBehaviour::behaviourNames);
    reg_property(registration, "behaviourName", "", &DynamicBehaviour::behaviourName);
}
