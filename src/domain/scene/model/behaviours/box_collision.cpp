#include "domain/scene/model/behaviours/box_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

BoxCollision::BoxCollision() = default;
BoxCollision::~BoxCollision() = default;

namespace {

void registerBoxCollision() {
    rttr::registration::class_<BoxCollision> registration("BoxCollision");
    reg_class(registration, "");
    reg_property(registration, "is_active", "", &BoxCollision::is_active);
    reg_property(registration, "size", "", &BoxCollision::size);
    reg_property(registration, "position", "", &BoxCollision::position);
    reg_property(registration, "rotation", "", &BoxCollision::rotation);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool boxCollisionRegistered = (registerBoxCollision(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
