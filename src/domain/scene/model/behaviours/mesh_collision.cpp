#include "domain/scene/model/behaviours/mesh_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

MeshCollision::MeshCollision() = default;
MeshCollision::~MeshCollision() = default;

namespace {

void registerMeshCollision() {
    rttr::registration::class_<MeshCollision> registration("MeshCollision");
    reg_class(registration, "");
    reg_property(registration, "mesh", "", &MeshCollision::mesh);
    reg_property(registration, "mesh_dependency", "", &MeshCollision::mesh_dependency);
    reg_property(registration, "is_active", "", &MeshCollision::is_active);
    reg_property(registration, "position", "", &MeshCollision::position);
    reg_property(registration, "rotation", "", &MeshCollision::rotation);
    reg_property(registration, "scale", "", &MeshCollision::scale);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool meshCollisionRegistered = (registerMeshCollision(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
