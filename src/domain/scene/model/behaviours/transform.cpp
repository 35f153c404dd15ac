#include "domain/scene/model/behaviours/transform.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Transform::Transform() = default;
Transform::~Transform() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<Transform> registration("Transform");
    reg_class(registration, "");
    reg_property(registration, "global_position", "The coordinates of the object in the global space", &Transform::global_position);
    reg_property(registration, "local_position", "The coordinates of the object in the parent space", &Transform::local_position);
    reg_property(registration, "global_rotation", "The rotation of the object in global space", &Transform::global_rotation);
    reg_property(registration, "local_rotation", "", &Transform::local_rotation);
    reg_property(registration, "local_scale", "The local scales of the object", &Transform::local_scale);
}
