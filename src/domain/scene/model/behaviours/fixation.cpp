#include "domain/scene/model/behaviours/fixation.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Fixation::Fixation() = default;
Fixation::~Fixation() = default;

const Registration<Fixation> fixationRegistration{"Fixation",
                                                  "",
                                                  {
                                                      {"fixed", "", &Fixation::fixed},
                                                  }};

}  // namespace domain::scene::model::behaviour
