#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A capsule collision shape along the z axis of its frame.
class CapsuleCollision : public Behaviour {
public:
    CapsuleCollision();
    ~CapsuleCollision() override;

    // False leaves the capsule out of collision (bool data, true while null).
    DataRefDef<bool, 6> is_active;
    // Length of the cylindrical part, along the shape's z axis (float data, 0 while null).
    DataRefDef<float, 9> length;
    // Radius of the caps and the cylinder (float data, 0 while null).
    DataRefDef<float, 9> radius;
    // Centre of the capsule in the owner's frame (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> position;
    // Orientation of the capsule in the owner's frame (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rotation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
