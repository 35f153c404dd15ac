#include "domain/scene/model/behaviours/proto_center_of_mass.h"

#include "domain/scene/model/behaviours/technical_links.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoCenterOfMass::ProtoCenterOfMass() = default;
ProtoCenterOfMass::~ProtoCenterOfMass() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<ProtoCenterOfMass> registration("ProtoCenterOfMass");
    reg_class(registration, "");
    reg_property(registration, "cms", "", &ProtoCenterOfMass::cms);
    reg_property(registration, "rbs", "", &ProtoCenterOfMass::rbs);
    reg_property(registration, "mass", "", &ProtoCenterOfMass::mass);
}
