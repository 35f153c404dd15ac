#include "domain/scene/model/behaviours/floor_collision_relaxation_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/rigid_body.h"

namespace domain::scene::model::behaviour {

FloorCollisionRelaxationPoint::FloorCollisionRelaxationPoint() = default;
FloorCollisionRelaxationPoint::~FloorCollisionRelaxationPoint() = default;

const Registration<FloorCollisionRelaxationPoint> floorCollisionRelaxationPointRegistration{
    "FloorCollisionRelaxationPoint",
    "",
    {
        {"rigid_body", "", &FloorCollisionRelaxationPoint::rigid_body},
        {"pos_local_body", "", &FloorCollisionRelaxationPoint::pos_local_body},
        {"collision_radius", "", &FloorCollisionRelaxationPoint::collision_radius},
        {"is_active", "", &FloorCollisionRelaxationPoint::is_active},
        {"is_enabled", "", &FloorCollisionRelaxationPoint::is_enabled},
    }};

}  // namespace domain::scene::model::behaviour
