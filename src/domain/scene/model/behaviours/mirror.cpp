#include "domain/scene/model/behaviours/mirror.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Mirror::Mirror() = default;
Mirror::~Mirror() = default;

const Registration<Mirror> mirrorRegistration{
    "Mirror",
    "",
    {
        {"symmetry_plane",
         "Sets the coordinate plane used for rigging. This parameter is necessary for correctly mirroring box "
         "controller rotations",
         &Mirror::symmetry_plane},
        {"t_pose_rotation",
         "This parameter defines how the object is rotated in its neutral position (the one used for rigging.",
         &Mirror::t_pose_rotation},
    }};

}  // namespace domain::scene::model::behaviour
