#include "domain/scene/model/behaviours/clone.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Clone::Clone() = default;
Clone::~Clone() = default;

const Registration<Clone> cloneRegistration{"Clone",
                                            "",
                                            {
                                                {"original", "", &Clone::original},
                                            }};

}  // namespace domain::scene::model::behaviour
