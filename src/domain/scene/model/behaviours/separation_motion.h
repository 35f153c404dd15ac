#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Muscle stiffness of motion separation.
class SeparationMotion : public Behaviour {
public:
    SeparationMotion();
    ~SeparationMotion() override;

    // Muscle stiffness (float data, 0 while null).
    DataRefDef<float, 9> muscle_stiffness;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
