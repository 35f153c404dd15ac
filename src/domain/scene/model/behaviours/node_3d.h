#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The 3D-node settings of an object.
class Node3d : public Behaviour {
public:
    Node3d();
    ~Node3d() override;

    // A bool Setting; when true the object does not inherit its parent's transformation (bool setting, false while
    // null).
    SettingRefDef<bool, 0> ik;
    // Segment scale compensation; when true the parent's scale is not inherited (bool data, false while null).
    DataRefDef<bool, 5> ssc;
    // The object's global transform, the matrix from object space to global space, scale included (Matrix4f data,
    // identity while null).
    DataRefDef<Matrix4f, 11> global_matrix;
    // The object's local transform in the model pose (the bind pose, for humanoids a T-pose or an A-pose), relative to
    // its parent (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> model_local_position;
    // The object's local transform in the model pose (the bind pose, for humanoids a T-pose or an A-pose), relative to
    // its parent (Rotation data, identity while null).
    DataRefDef<Rotation, 3> model_local_rotation;
    // The object's local transform in the model pose (the bind pose, for humanoids a T-pose or an A-pose), relative to
    // its parent (Vector3f data, (1, 1, 1) while null).
    DataRefDef<Vector3f, 1> model_local_scale;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
