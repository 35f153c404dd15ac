#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Display data of a point.
class Point : public Behaviour {
public:
    Point();
    ~Point() override;

    // Defines the color used to render the point (Vector3f data, zero while null).
    DataRefDef<Vector3f, 12> color;
    // Scaled coeff (float data, 1 while null).
    DataRefDef<float, 10> scaled_coeff;
    // If this is enabled, a user-defined color would be used for the Point  (bool data, false while null).
    DataRefDef<bool, 5> use_color;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
