#include "domain/scene/model/behaviours/kv7_joint.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Kv7Joint::Kv7Joint() = default;
Kv7Joint::~Kv7Joint() = default;

namespace {

void registerKv7Joint() {
    rttr::registration::class_<Kv7Joint> registration("Kv7Joint");
    reg_class(registration, "");
    reg_property(registration, "index", "", &Kv7Joint::index);
    reg_property(registration, "imported", "", &Kv7Joint::imported);
    reg_property(registration, "exported", "", &Kv7Joint::exported);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool kv7JointRegistered = (registerKv7Joint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
