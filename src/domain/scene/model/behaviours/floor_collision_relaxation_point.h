#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class RigidBody;

// A relaxation point on a rigid body for collision with the floor: a sphere at a point of the body.
class FloorCollisionRelaxationPoint : public Behaviour {
public:
    FloorCollisionRelaxationPoint();
    ~FloorCollisionRelaxationPoint() override;

    // Rigid body (a RigidBody).
    BehaviourRef<RigidBody> rigid_body;
    // The sphere's centre in the body's local space; collision_radius: its radius (Vector3f data).
    DataRef<Vector3f> pos_local_body;
    // Collision radius (float data).
    DataRef<float> collision_radius;
    // Is active (bool setting).
    SettingRef<bool> is_active;
    // Is enabled (bool setting).
    SettingRef<bool> is_enabled;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
