#include "domain/scene/model/behaviours/enforce_local_copy.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

EnforceLocalCopy::EnforceLocalCopy() = default;
EnforceLocalCopy::~EnforceLocalCopy() = default;

const Registration<EnforceLocalCopy> enforceLocalCopyRegistration{"EnforceLocalCopy",
                                                                  "",
                                                                  {
                                                                      {"data", "", &EnforceLocalCopy::data},
                                                                  }};

}  // namespace domain::scene::model::behaviour
