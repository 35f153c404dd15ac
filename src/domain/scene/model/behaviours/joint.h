#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Display data of a joint of a skeleton.
class Joint : public Behaviour {
public:
    Joint();
    ~Joint() override;

    // Global matrix (Matrix4f data, identity while null).
    DataRefDef<Matrix4f, 11> global_matrix;
    // Use color (bool data, false while null).
    DataRefDef<bool, 5> use_color;
    // Color (Vector3f data, zero while null).
    DataRefDef<Vector3f, 12> color;
    // Width (float data, 1 while null).
    DataRefDef<float, 10> width;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
