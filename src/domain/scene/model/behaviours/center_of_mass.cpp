#include "domain/scene/model/behaviours/center_of_mass.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/mesh_object.h"
#include "domain/scene/model/behaviours/rigid_body.h"

namespace domain::scene::model::behaviour {

CenterOfMass::CenterOfMass() = default;
CenterOfMass::~CenterOfMass() = default;

const Registration<CenterOfMass> centerOfMassRegistration{
    "CenterOfMass",
    "",
    {
        {"rigid_bodies", "", &CenterOfMass::rigid_bodies},
        {"pos_global_target", "", &CenterOfMass::pos_global_target},
        {"is_fixed", "", &CenterOfMass::is_fixed},
        {"mesh_objects", "", &CenterOfMass::mesh_objects},
    }};

}  // namespace domain::scene::model::behaviour
