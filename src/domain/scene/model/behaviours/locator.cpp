#include "domain/scene/model/behaviours/locator.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Locator::Locator() = default;
Locator::~Locator() = default;

namespace {

void registerLocator() {
    rttr::registration::class_<Locator> registration("Locator");
    reg_class(registration, "");
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool locatorRegistered = (registerLocator(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
