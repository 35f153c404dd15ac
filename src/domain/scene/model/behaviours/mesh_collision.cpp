#include "domain/scene/model/behaviours/mesh_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

MeshCollision::MeshCollision() = default;
MeshCollision::~MeshCollision() = default;

const Registration<MeshCollision> meshCollisionRegistration{
    "MeshCollision",
    "",
    {
        {"mesh", "", &MeshCollision::mesh},
        {"mesh_dependency", "", &MeshCollision::mesh_dependency},
        {"is_active", "", &MeshCollision::is_active},
        {"position", "", &MeshCollision::position},
        {"rotation", "", &MeshCollision::rotation},
        {"scale", "", &MeshCollision::scale},
    }};

}  // namespace domain::scene::model::behaviour
