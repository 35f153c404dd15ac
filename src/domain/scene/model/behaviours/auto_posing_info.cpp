#include "domain/scene/model/behaviours/auto_posing_info.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AutoPosingInfo::AutoPosingInfo() = default;
AutoPosingInfo::~AutoPosingInfo() = default;

namespace {

void registerAutoPosingInfo() {
    rttr::registration::class_<AutoPosingInfo> registration("AutoPosingInfo");
    reg_class(registration, "");
    reg_property(registration, "main_name", "", &AutoPosingInfo::main_name);
    reg_property(registration, "additional_name", "", &AutoPosingInfo::additional_name);
    reg_property(registration, "direction_name", "", &AutoPosingInfo::direction_name);
    reg_property(registration, "self_name", "", &AutoPosingInfo::self_name);
    reg_property(registration, "box_name", "", &AutoPosingInfo::box_name);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool autoPosingInfoRegistered = (registerAutoPosingInfo(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
