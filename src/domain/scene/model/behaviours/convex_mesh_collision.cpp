#include "domain/scene/model/behaviours/convex_mesh_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ConvexMeshCollision::ConvexMeshCollision() = default;
ConvexMeshCollision::~ConvexMeshCollision() = default;

const Registration<ConvexMeshCollision> convexMeshCollisionRegistration{
    "ConvexMeshCollision",
    "",
    {
        {"mesh", "", &ConvexMeshCollision::mesh},
        {"is_active", "", &ConvexMeshCollision::is_active},
        {"position", "", &ConvexMeshCollision::position},
        {"rotation", "", &ConvexMeshCollision::rotation},
        {"scale", "", &ConvexMeshCollision::scale},
    }};

}  // namespace domain::scene::model::behaviour
