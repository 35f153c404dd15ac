#include "domain/scene/model/behaviours/enforce_local_copy.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

EnforceLocalCopy::EnforceLocalCopy() = default;
EnforceLocalCopy::~EnforceLocalCopy() = default;

namespace {

void registerEnforceLocalCopy() {
    rttr::registration::class_<EnforceLocalCopy> registration("EnforceLocalCopy");
    reg_class(registration, "");
    reg_property(registration, "data", "", &EnforceLocalCopy::data);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool enforceLocalCopyRegistered = (registerEnforceLocalCopy(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
