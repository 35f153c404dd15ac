#include "domain/scene/model/behaviours/auto_posing_info.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AutoPosingInfo::AutoPosingInfo() = default;
AutoPosingInfo::~AutoPosingInfo() = default;

const Registration<AutoPosingInfo> autoPosingInfoRegistration{
    "AutoPosingInfo",
    "",
    {
        {"main_name", "", &AutoPosingInfo::main_name},
        {"additional_name", "", &AutoPosingInfo::additional_name},
        {"direction_name", "", &AutoPosingInfo::direction_name},
        {"self_name", "", &AutoPosingInfo::self_name},
        {"box_name", "", &AutoPosingInfo::box_name},
    }};

}  // namespace domain::scene::model::behaviour
