#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class RigidBody;

// Angle limits between a parent and a child rigid body.
class AngleConstraints : public Behaviour {
public:
    AngleConstraints();
    ~AngleConstraints() override;

    // Rigid body parent (a RigidBody).
    BehaviourRef<RigidBody> rigid_body_parent;
    // Rigid body child (a RigidBody).
    BehaviourRef<RigidBody> rigid_body_child;
    // Min angle (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> min_angle;
    // Max angle (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> max_angle;
    // Rotation offset (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rotation_offset;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
