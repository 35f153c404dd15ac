#include "domain/scene/model/behaviours/fixation.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Fixation::Fixation() = default;
Fixation::~Fixation() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<Fixation> registration("Fixation");
    reg_class(registration, "");
    reg_property(registration, "fixed", "", &Fixation::fixed);
}
