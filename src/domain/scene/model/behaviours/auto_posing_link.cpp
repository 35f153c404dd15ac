#include "domain/scene/model/behaviours/auto_posing_link.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AutoPosingLink::AutoPosingLink() = default;
AutoPosingLink::~AutoPosingLink() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<AutoPosingLink> registration("AutoPosingLink");
    reg_class(registration, "");
    reg_property(registration, "name", "", &AutoPosingLink::name);
    reg_property(registration, "end_finger_position", "", &AutoPosingLink::end_finger_position);
}
