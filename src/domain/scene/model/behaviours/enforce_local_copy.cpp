#include "domain/scene/model/behaviours/enforce_local_copy.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

EnforceLocalCopy::EnforceLocalCopy() = default;
EnforceLocalCopy::~EnforceLocalCopy() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<EnforceLocalCopy> registration("EnforceLocalCopy");
    reg_class(registration, "");
    reg_property(registration, "data", "", &EnforceLocalCopy::data);
}
