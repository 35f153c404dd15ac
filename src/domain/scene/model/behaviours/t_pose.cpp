#include "domain/scene/model/behaviours/t_pose.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TPose::TPose() = default;
TPose::~TPose() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<TPose> registration("TPose");
    reg_class(registration, "");
    reg_property(registration, "position", "", &TPose::position);
    reg_property(registration, "rotation", "", &TPose::rotation);
}
