#include "domain/scene/model/behaviours/capsule_collision.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CapsuleCollision::CapsuleCollision() = default;
CapsuleCollision::~CapsuleCollision() = default;

namespace {

void registerCapsuleCollision() {
    rttr::registration::class_<CapsuleCollision> registration("CapsuleCollision");
    reg_class(registration, "");
    reg_property(registration, "is_active", "", &CapsuleCollision::is_active);
    reg_property(registration, "length", "", &CapsuleCollision::length);
    reg_property(registration, "radius", "", &CapsuleCollision::radius);
    reg_property(registration, "position", "", &CapsuleCollision::position);
    reg_property(registration, "rotation", "", &CapsuleCollision::rotation);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool capsuleCollisionRegistered = (registerCapsuleCollision(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
