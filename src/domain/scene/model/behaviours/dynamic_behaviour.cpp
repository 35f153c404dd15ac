#include "domain/scene/model/behaviours/dynamic_behaviour.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

DynamicBehaviour::DynamicBehaviour() = default;
DynamicBehaviour::~DynamicBehaviour() = default;

const Registration<DynamicBehaviour> dynamicBehaviourRegistration{
    "DynamicBehaviour",
    "",
    {
        {"behaviours", "", &DynamicBehaviour::behaviours},
        {"behaviourNames", "", &DynamicBehaviour::behaviourNames},
        {"behaviourName", "", &DynamicBehaviour::behaviourName},
    }};

}  // namespace domain::scene::model::behaviour
