#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class RigidBody;
class TriangleRelaxationFrame;

// A rigid body placed in a triangle relaxation frame.
class RBToTriangle : public Behaviour {
public:
    RBToTriangle();
    ~RBToTriangle() override;

    // The rigid body that is placed (a RigidBody).
    BehaviourRef<RigidBody> rigid_body;
    // The triangle frame in which it is placed (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> frame;
    // Position of the rigid body in the frame's local coordinates (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> rb_local_position;
    // Rotation of the rigid body relative to the frame (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rb_local_rotation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
