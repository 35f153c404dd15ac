#include "domain/scene/model/behaviours/mesh_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

MeshCollision::MeshCollision() = default;
MeshCollision::~MeshCollision() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<MeshCollision> registration("MeshCollision");
    reg_class(registration, "");
    reg_property(registration, "mesh", "", &MeshCollision::mesh);
    reg_property(registration, "mesh_dependency", "", &MeshCollision::mesh_dependency);
    reg_property(registration, "is_active", "", &MeshCollision::is_active);
    reg_property(registration, "position", "", &MeshCollision::position);
    reg_property(registration, "rotation", "", &MeshCollision::rotation);
    reg_property(registration, "scale", "", &MeshCollision::scale);
}
