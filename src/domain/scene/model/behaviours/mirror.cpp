#include "domain/scene/model/behaviours/mirror.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Mirror::Mirror() = default;
Mirror::~Mirror() = default;

namespace {

void registerMirror() {
    rttr::registration::class_<Mirror> registration("Mirror");
    reg_class(registration, "");
    reg_property(registration, "symmetry_plane", "Sets the coordinate plane used for rigging. This parameter is necessary for correctly mirroring box controller rotations", &Mirror::symmetry_plane);
    reg_property(registration, "t_pose_rotation", "This parameter defines how the object is rotated in its neutral position (the one used for rigging.", &Mirror::t_pose_rotation);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool mirrorRegistered = (registerMirror(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
