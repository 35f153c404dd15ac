#include "domain/scene/model/behaviours/kinematic_mesh_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

KinematicMeshCollision::KinematicMeshCollision() = default;
KinematicMeshCollision::~KinematicMeshCollision() = default;

const Registration<KinematicMeshCollision> kinematicMeshCollisionRegistration{
    "KinematicMeshCollision",
    "",
    {
        {"mesh", "", &KinematicMeshCollision::mesh},
        {"is_active", "", &KinematicMeshCollision::is_active},
        {"position", "", &KinematicMeshCollision::position},
        {"rotation", "", &KinematicMeshCollision::rotation},
        {"scale", "", &KinematicMeshCollision::scale},
    }};

}  // namespace domain::scene::model::behaviour
