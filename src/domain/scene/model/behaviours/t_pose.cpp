#include "domain/scene/model/behaviours/t_pose.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TPose::TPose() = default;
TPose::~TPose() = default;

namespace {

void registerTPose() {
    rttr::registration::class_<TPose> registration("TPose");
    reg_class(registration, "");
    reg_property(registration, "position", "", &TPose::position);
    reg_property(registration, "rotation", "", &TPose::rotation);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool tPoseRegistered = (registerTPose(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
