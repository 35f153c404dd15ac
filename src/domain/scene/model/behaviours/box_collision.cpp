#include "domain/scene/model/behaviours/box_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

BoxCollision::BoxCollision() = default;
BoxCollision::~BoxCollision() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<BoxCollision> registration("BoxCollision");
    reg_class(registration, "");
    reg_property(registration, "is_active", "", &BoxCollision::is_active);
    reg_property(registration, "size", "", &BoxCollision::size);
    reg_property(registration, "position", "", &BoxCollision::position);
    reg_property(registration, "rotation", "", &BoxCollision::rotation);
}
