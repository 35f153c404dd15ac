#include "domain/scene/model/behaviours/fixation.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Fixation::Fixation() = default;
Fixation::~Fixation() = default;

namespace {

void registerFixation() {
    rttr::registration::class_<Fixation> registration("Fixation");
    reg_class(registration, "");
    reg_property(registration, "fixed", "", &Fixation::fixed);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool fixationRegistered = (registerFixation(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
