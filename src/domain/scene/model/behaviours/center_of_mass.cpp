#include "domain/scene/model/behaviours/center_of_mass.h"

#include "domain/scene/model/behaviours/mesh_object.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CenterOfMass::CenterOfMass() = default;
CenterOfMass::~CenterOfMass() = default;

namespace {

void registerCenterOfMass() {
    rttr::registration::class_<CenterOfMass> registration("CenterOfMass");
    reg_class(registration, "");
    reg_property(registration, "rigid_bodies", "", &CenterOfMass::rigid_bodies);
    reg_property(registration, "pos_global_target", "", &CenterOfMass::pos_global_target);
    reg_property(registration, "is_fixed", "", &CenterOfMass::is_fixed);
    reg_property(registration, "mesh_objects", "", &CenterOfMass::mesh_objects);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool centerOfMassRegistered = (registerCenterOfMass(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
