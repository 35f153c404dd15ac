#include "domain/scene/model/behaviours/ragdoll.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Ragdoll::Ragdoll() = default;
Ragdoll::~Ragdoll() = default;

namespace {

void registerRagdoll() {
    rttr::registration::class_<Ragdoll> registration("Ragdoll");
    reg_class(registration, "");
    reg_property(registration, "local_stiffness", "", &Ragdoll::local_stiffness);
    reg_property(registration, "global_stiffness", "", &Ragdoll::global_stiffness);
    reg_property(registration, "local_damping", "", &Ragdoll::local_damping);
    reg_property(registration, "global_damping", "", &Ragdoll::global_damping);
    reg_property(registration, "muscle_friction", "", &Ragdoll::muscle_friction);
    reg_property(registration, "air_friction", "", &Ragdoll::air_friction);
    reg_property(registration, "global_pin", "", &Ragdoll::global_pin);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool ragdollRegistered = (registerRagdoll(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
