#include "domain/scene/model/behaviours/rig_object.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/rig_info.h"

namespace domain::scene::model::behaviour {

RigObject::RigObject() = default;
RigObject::~RigObject() = default;

const Registration<RigObject> rigObjectRegistration{"RigObject",
                                                    "",
                                                    {
                                                        {"rig_info", "", &RigObject::rig_info},
                                                    }};

}  // namespace domain::scene::model::behaviour
