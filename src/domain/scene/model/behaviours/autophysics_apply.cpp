#include "domain/scene/model/behaviours/autophysics_apply.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AutoPhysicsApply::AutoPhysicsApply() = default;
AutoPhysicsApply::~AutoPhysicsApply() = default;

const Registration<AutoPhysicsApply> autoPhysicsApplyRegistration{
    "AutoPhysicsApply",
    "",
    {
        {"keep_global_rotation", "", &AutoPhysicsApply::keep_global_rotation},
        {"keep_global_translation", "", &AutoPhysicsApply::keep_global_translation},
    }};

}  // namespace domain::scene::model::behaviour
