#include "domain/scene/model/behaviours/proto_center_of_mass.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/technical_links.h"

namespace domain::scene::model::behaviour {

ProtoCenterOfMass::ProtoCenterOfMass() = default;
ProtoCenterOfMass::~ProtoCenterOfMass() = default;

const Registration<ProtoCenterOfMass> protoCenterOfMassRegistration{"ProtoCenterOfMass",
                                                                    "",
                                                                    {
                                                                        {"cms", "", &ProtoCenterOfMass::cms},
                                                                        {"rbs", "", &ProtoCenterOfMass::rbs},
                                                                        {"mass", "", &ProtoCenterOfMass::mass},
                                                                    }};

}  // namespace domain::scene::model::behaviour
