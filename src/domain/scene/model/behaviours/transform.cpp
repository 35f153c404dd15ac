#include "domain/scene/model/behaviours/transform.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Transform::Transform() = default;
Transform::~Transform() = default;

namespace {

void registerTransform() {
    rttr::registration::class_<Transform> registration("Transform");
    reg_class(registration, "");
    reg_property(registration, "global_position", "The coordinates of the object in the global space", &Transform::global_position);
    reg_property(registration, "local_position", "The coordinates of the object in the parent space", &Transform::local_position);
    reg_property(registration, "global_rotation", "The rotation of the object in global space", &Transform::global_rotation);
    reg_property(registration, "local_rotation", "", &Transform::local_rotation);
    reg_property(registration, "local_scale", "The local scales of the object", &Transform::local_scale);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool transformRegistered = (registerTransform(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
