#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The parameters of an axis twist.
class Twist : public Behaviour {
public:
    Twist();
    ~Twist() override;

    // Input rotation axis (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> input_rotation_axis;
    // Output rotation axis (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> output_rotation_axis;
    // Strength (float data, 0 while null).
    DataRefDef<float, 9> strength;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
