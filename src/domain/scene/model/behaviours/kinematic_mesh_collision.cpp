#include "domain/scene/model/behaviours/kinematic_mesh_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

KinematicMeshCollision::KinematicMeshCollision() = default;
KinematicMeshCollision::~KinematicMeshCollision() = default;

namespace {

void registerKinematicMeshCollision() {
    rttr::registration::class_<KinematicMeshCollision> registration("KinematicMeshCollision");
    reg_class(registration, "");
    reg_property(registration, "mesh", "", &KinematicMeshCollision::mesh);
    reg_property(registration, "is_active", "", &KinematicMeshCollision::is_active);
    reg_property(registration, "position", "", &KinematicMeshCollision::position);
    reg_property(registration, "rotation", "", &KinematicMeshCollision::rotation);
    reg_property(registration, "scale", "", &KinematicMeshCollision::scale);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool kinematicMeshCollisionRegistered = (registerKinematicMeshCollision(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
