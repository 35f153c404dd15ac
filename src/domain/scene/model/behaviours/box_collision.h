#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A box collision shape in the frame of its object.
class BoxCollision : public Behaviour {
public:
    BoxCollision();
    ~BoxCollision() override;

    // False leaves the box out of collision (bool data, true while null).
    DataRefDef<bool, 6> is_active;
    // Full edge lengths of the box (Vector3f data, (1, 1, 1) while null).
    DataRefDef<Vector3f, 1> size;
    // Centre of the box in the owner's frame (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> position;
    // Orientation of the box in the owner's frame (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rotation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
