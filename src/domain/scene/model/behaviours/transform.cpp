#include "domain/scene/model/behaviours/transform.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Transform::Transform() = default;
Transform::~Transform() = default;

const Registration<Transform> transformRegistration{
    "Transform",
    "",
    {
        {"global_position", "The coordinates of the object in the global space", &Transform::global_position},
        {"local_position", "The coordinates of the object in the parent space", &Transform::local_position},
        {"global_rotation", "The rotation of the object in global space", &Transform::global_rotation},
        {"local_rotation", "", &Transform::local_rotation},
        {"local_scale", "The local scales of the object", &Transform::local_scale},
    }};

}  // namespace domain::scene::model::behaviour
