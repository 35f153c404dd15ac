#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A capsule collision shape along the z axis of its frame.
class CapsuleCollision : public Behaviour {
public:
    CapsuleCollision();
    ~CapsuleCollision() override;

    // false leaves the capsule out of collision (bool data, true while null).
    DataRefDef<bool, 6> is_active;
    // length of the cylindrical part, along the shape's z axis (float data, 0 while null).
    DataRefDef<float, 9> length;
    // radius of the caps and the cylinder (float data, 0 while null).
    DataRefDef<float, 9> radius;
    // centre of the capsule in the owner's frame (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> position;
    // orientation of the capsule in the owner's frame (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rotation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
