#include "domain/scene/model/behaviours/convex_mesh_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ConvexMeshCollision::ConvexMeshCollision() = default;
ConvexMeshCollision::~ConvexMeshCollision() = default;

namespace {

void registerConvexMeshCollision() {
    rttr::registration::class_<ConvexMeshCollision> registration("ConvexMeshCollision");
    reg_class(registration, "");
    reg_property(registration, "mesh", "", &ConvexMeshCollision::mesh);
    reg_property(registration, "is_active", "", &ConvexMeshCollision::is_active);
    reg_property(registration, "position", "", &ConvexMeshCollision::position);
    reg_property(registration, "rotation", "", &ConvexMeshCollision::rotation);
    reg_property(registration, "scale", "", &ConvexMeshCollision::scale);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool convexMeshCollisionRegistered = (registerConvexMeshCollision(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
