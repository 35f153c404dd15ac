#include "domain/scene/model/behaviours/locator.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Locator::Locator() = default;
Locator::~Locator() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<Locator> registration("Locator");
    reg_class(registration, "");
}
