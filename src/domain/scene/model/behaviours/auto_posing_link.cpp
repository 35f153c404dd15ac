#include "domain/scene/model/behaviours/auto_posing_link.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AutoPosingLink::AutoPosingLink() = default;
AutoPosingLink::~AutoPosingLink() = default;

const Registration<AutoPosingLink> autoPosingLinkRegistration{
    "AutoPosingLink",
    "",
    {
        {"name", "", &AutoPosingLink::name},
        {"end_finger_position", "", &AutoPosingLink::end_finger_position},
    }};

}  // namespace domain::scene::model::behaviour
