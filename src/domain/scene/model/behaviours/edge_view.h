#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A line between two objects, kept on its own model object.
class EdgeView : public Behaviour {
public:
    EdgeView();
    ~EdgeView() override;

    // The edge's end objects.
    ObjectId first_object;
    // The edge's end objects.
    ObjectId second_object;
    // The edge's rest length (scene units) (float data, 0 while null).
    DataRefDef<float, 9> length;
    // The color of the edge (Vector3f data, zero while null).
    DataRefDef<Vector3f, 12> color;
    // If this is enabled, a user-defined color would be used for the Edge (bool data, false while null).
    DataRefDef<bool, 5> use_color;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
