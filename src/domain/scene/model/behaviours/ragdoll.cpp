#include "domain/scene/model/behaviours/ragdoll.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Ragdoll::Ragdoll() = default;
Ragdoll::~Ragdoll() = default;

const Registration<Ragdoll> ragdollRegistration{"Ragdoll",
                                                "",
                                                {
                                                    {"local_stiffness", "", &Ragdoll::local_stiffness},
                                                    {"global_stiffness", "", &Ragdoll::global_stiffness},
                                                    {"local_damping", "", &Ragdoll::local_damping},
                                                    {"global_damping", "", &Ragdoll::global_damping},
                                                    {"muscle_friction", "", &Ragdoll::muscle_friction},
                                                    {"air_friction", "", &Ragdoll::air_friction},
                                                    {"global_pin", "", &Ragdoll::global_pin},
                                                }};

}  // namespace domain::scene::model::behaviour
