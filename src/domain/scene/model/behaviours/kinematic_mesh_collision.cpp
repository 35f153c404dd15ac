#include "domain/scene/model/behaviours/kinematic_mesh_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

KinematicMeshCollision::KinematicMeshCollision() = default;
KinematicMeshCollision::~KinematicMeshCollision() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<KinematicMeshCollision> registration("KinematicMeshCollision");
    reg_class(registration, "");
    reg_property(registration, "mesh", "", &KinematicMeshCollision::mesh);
    reg_property(registration, "is_active", "", &KinematicMeshCollision::is_active);
    reg_property(registration, "position", "", &KinematicMeshCollision::position);
    reg_property(registration, "rotation", "", &KinematicMeshCollision::rotation);
    reg_property(registration, "scale", "", &KinematicMeshCollision::scale);
}
