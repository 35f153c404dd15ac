#include "domain/scene/model/behaviours/custom_behaviour.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CustomBehaviour::CustomBehaviour() = default;
CustomBehaviour::~CustomBehaviour() = default;

const Registration<CustomBehaviour> customBehaviourRegistration{
    "CustomBehaviour",
    "",
    {
        {"datas", "", &CustomBehaviour::datas},
        {"settings", "", &CustomBehaviour::settings},
        {"objects", "", &CustomBehaviour::objects},
        {"behaviours", "", &CustomBehaviour::behaviours},
        {"behaviourName", "", &CustomBehaviour::behaviourName},
    }};

}  // namespace domain::scene::model::behaviour
