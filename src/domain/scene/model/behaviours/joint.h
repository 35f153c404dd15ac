#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Display data of a joint of a skeleton.
class Joint : public Behaviour {
public:
    Joint();
    ~Joint() override;

    // The joint's global transform at the frame (joint space to global space); skinning of meshes bound to the joint
    // reads it (Matrix4f data, identity while null).
    DataRefDef<Matrix4f, 11> global_matrix;
    // When use_color is true the joint visualizer draws the joint in color (red, green, blue); otherwise in the
    // viewport's joint colour (bool data, false while null).
    DataRefDef<bool, 5> use_color;
    // When use_color is true the joint visualizer draws the joint in color (red, green, blue); otherwise in the
    // viewport's joint colour (Vector3f data, zero while null).
    DataRefDef<Vector3f, 12> color;
    // The drawing width of the joint, 1 by default (float data, 1 while null).
    DataRefDef<float, 10> width;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
