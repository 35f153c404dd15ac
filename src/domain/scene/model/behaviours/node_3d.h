#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The 3D-node settings of an object.
class Node3d : public Behaviour {
public:
    Node3d();
    ~Node3d() override;

    // If True current 3d object does not inherit parent transformation (bool setting, false while null).
    SettingRefDef<bool, 0> ik;
    // Activates segmental scale compensation which compensates scale so it is not inherited (bool data, false while null).
    DataRefDef<bool, 5> ssc;
    // Objects global transform matrix, allows calculation from object space to global space (Matrix4f data, identity while null).
    DataRefDef<Matrix4f, 11> global_matrix;
    // Object local position in model pose, will be exported and imported to and from external formats (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> model_local_position;
    // Object local rotation in model pose, will be exported and imported to and from external formats (Rotation data, identity while null).
    DataRefDef<Rotation, 3> model_local_rotation;
    // Object local scale in model pose, will be exported and imported to and from external formats (Vector3f data, (1, 1, 1) while null).
    DataRefDef<Vector3f, 1> model_local_scale;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
