#include "domain/scene/model/behaviours/floor_collision_relaxation_point.h"

#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

FloorCollisionRelaxationPoint::FloorCollisionRelaxationPoint() = default;
FloorCollisionRelaxationPoint::~FloorCollisionRelaxationPoint() = default;

namespace {

void registerFloorCollisionRelaxationPoint() {
    rttr::registration::class_<FloorCollisionRelaxationPoint> registration("FloorCollisionRelaxationPoint");
    reg_class(registration, "");
    reg_property(registration, "rigid_body", "", &FloorCollisionRelaxationPoint::rigid_body);
    reg_property(registration, "pos_local_body", "", &FloorCollisionRelaxationPoint::pos_local_body);
    reg_property(registration, "collision_radius", "", &FloorCollisionRelaxationPoint::collision_radius);
    reg_property(registration, "is_active", "", &FloorCollisionRelaxationPoint::is_active);
    reg_property(registration, "is_enabled", "", &FloorCollisionRelaxationPoint::is_enabled);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool floorCollisionRelaxationPointRegistered = (registerFloorCollisionRelaxationPoint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
