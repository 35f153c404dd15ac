#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The symmetry plane of the rig and the object's neutral rotation.
class Mirror : public Behaviour {
public:
    Mirror();
    ~Mirror() override;

    // Holds the index of a coordinate plane; with a null id it reads 0 (int data, 0 while null).
    DataRefDef<int, 7> symmetry_plane;
    // A math::Rotation (three Euler angles in radians); with a null id it reads the identity rotation (Rotation data,
    // identity while null).
    DataRefDef<Rotation, 3> t_pose_rotation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
