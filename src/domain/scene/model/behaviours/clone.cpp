#include "domain/scene/model/behaviours/clone.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Clone::Clone() = default;
Clone::~Clone() = default;

namespace {

void registerClone() {
    rttr::registration::class_<Clone> registration("Clone");
    reg_class(registration, "");
    reg_property(registration, "original", "", &Clone::original);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool cloneRegistered = (registerClone(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
