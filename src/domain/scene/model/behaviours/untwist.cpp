#include "domain/scene/model/behaviours/untwist.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Untwist::Untwist() = default;
Untwist::~Untwist() = default;

const Registration<Untwist> untwistRegistration{"Untwist",
                                                "",
                                                {
                                                    {"axis", "", &Untwist::axis},
                                                    {"negate", "", &Untwist::negate},
                                                    {"weight", "", &Untwist::weight},
                                                    {"roll", "", &Untwist::roll},
                                                }};

}  // namespace domain::scene::model::behaviour
