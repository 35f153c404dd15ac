#include "domain/scene/model/behaviours/locator.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Locator::Locator() = default;
Locator::~Locator() = default;

const Registration<Locator> locatorRegistration{"Locator", "", {}};

}  // namespace domain::scene::model::behaviour
