#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The symmetry plane of the rig and the object's neutral rotation.
class Mirror : public Behaviour {
public:
    Mirror();
    ~Mirror() override;

    // Sets the coordinate plane used for rigging (int data, 0 while null).
    DataRefDef<int, 7> symmetry_plane;
    // This parameter defines how the object is rotated in its neutral position (the one used for rigging (Rotation data, identity while null).
    DataRefDef<Rotation, 3> t_pose_rotation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
