#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Whether a controller is considered a fulcrum point, with its collision radius and maximum speed.
class FulcrumPoint : public Behaviour {
public:
    FulcrumPoint();
    ~FulcrumPoint() override;

    // The fulcrum state, the values of the standard description "Enum FulcrumState": 0 "Fulcrum" (a fulcrum point when
    // the conditions are met) (int data, 0 while null).
    DataRefDef<int, 7> fulcrum_state;
    // Collision radius of the controller (float data, 0 while null).
    DataRefDef<float, 9> collision_radius;
    // Maximum speed of the controller (float data, 0 while null).
    DataRefDef<float, 9> max_speed;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
