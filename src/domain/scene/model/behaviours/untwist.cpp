#include "domain/scene/model/behaviours/untwist.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Untwist::Untwist() = default;
Untwist::~Untwist() = default;

namespace {

void registerUntwist() {
    rttr::registration::class_<Untwist> registration("Untwist");
    reg_class(registration, "");
    reg_property(registration, "axis", "", &Untwist::axis);
    reg_property(registration, "negate", "", &Untwist::negate);
    reg_property(registration, "weight", "", &Untwist::weight);
    reg_property(registration, "roll", "", &Untwist::roll);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool untwistRegistered = (registerUntwist(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
