#include "domain/scene/model/behaviours/proto_center_of_mass.h"

#include "domain/scene/model/behaviours/technical_links.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoCenterOfMass::ProtoCenterOfMass() = default;
ProtoCenterOfMass::~ProtoCenterOfMass() = default;

namespace {

void registerProtoCenterOfMass() {
    rttr::registration::class_<ProtoCenterOfMass> registration("ProtoCenterOfMass");
    reg_class(registration, "");
    reg_property(registration, "cms", "", &ProtoCenterOfMass::cms);
    reg_property(registration, "rbs", "", &ProtoCenterOfMass::rbs);
    reg_property(registration, "mass", "", &ProtoCenterOfMass::mass);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool protoCenterOfMassRegistered = (registerProtoCenterOfMass(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
