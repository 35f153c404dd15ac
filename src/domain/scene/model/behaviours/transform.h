#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The object's position, rotation and scale.
class Transform : public Behaviour {
public:
    Transform();
    ~Transform() override;

    // The coordinates of the object in the global space (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> global_position;
    // The coordinates of the object in the parent space (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> local_position;
    // The rotation of the object in global space (Rotation data, identity while null).
    DataRefDef<Rotation, 3> global_rotation;
    // Local rotation (Rotation data, identity while null).
    DataRefDef<Rotation, 3> local_rotation;
    // The local scales of the object (Vector3f data, (1, 1, 1) while null).
    DataRefDef<Vector3f, 1> local_scale;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
