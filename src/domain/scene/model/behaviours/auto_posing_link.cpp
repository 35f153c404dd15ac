#include "domain/scene/model/behaviours/auto_posing_link.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AutoPosingLink::AutoPosingLink() = default;
AutoPosingLink::~AutoPosingLink() = default;

namespace {

void registerAutoPosingLink() {
    rttr::registration::class_<AutoPosingLink> registration("AutoPosingLink");
    reg_class(registration, "");
    reg_property(registration, "name", "", &AutoPosingLink::name);
    reg_property(registration, "end_finger_position", "", &AutoPosingLink::end_finger_position);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool autoPosingLinkRegistered = (registerAutoPosingLink(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
