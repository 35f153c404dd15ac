#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The parameters of an untwist joint.
class Untwist : public Behaviour {
public:
    Untwist();
    ~Untwist() override;

    // Axis (int data, 0 while null).
    DataRefDef<int, 7> axis;
    // Negate (bool data, false while null).
    DataRefDef<bool, 5> negate;
    // Weight (float data, 0 while null).
    DataRefDef<float, 9> weight;
    // Roll (float data, 0 while null).
    DataRefDef<float, 9> roll;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
