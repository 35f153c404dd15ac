#include "domain/scene/model/behaviours/autophysics_apply.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AutoPhysicsApply::AutoPhysicsApply() = default;
AutoPhysicsApply::~AutoPhysicsApply() = default;

namespace {

void registerAutoPhysicsApply() {
    rttr::registration::class_<AutoPhysicsApply> registration("AutoPhysicsApply");
    reg_class(registration, "");
    reg_property(registration, "keep_global_rotation", "", &AutoPhysicsApply::keep_global_rotation);
    reg_property(registration, "keep_global_translation", "", &AutoPhysicsApply::keep_global_translation);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool autophysicsApplyRegistered = (registerAutoPhysicsApply(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
