#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Muscle stiffness and sphere parameterisation of motion separation.
class SeparationOfMotion : public Behaviour {
public:
    SeparationOfMotion();
    ~SeparationOfMotion() override;

    // Muscle stiffness (float data, 0 while null).
    DataRefDef<float, 9> muscle_stiffness;
    // Sphere parameterization (bool data, false while null).
    DataRefDef<bool, 5> sphere_parameterization;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
