#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Stiffness, damping, friction and pinning of a ragdoll.
class Ragdoll : public Behaviour {
public:
    Ragdoll();
    ~Ragdoll() override;

    // Local stiffness (float data, 0 while null).
    DataRefDef<float, 9> local_stiffness;
    // Global stiffness (float data, 0 while null).
    DataRefDef<float, 9> global_stiffness;
    // Local damping (float data, 0 while null).
    DataRefDef<float, 9> local_damping;
    // Global damping (float data, 0 while null).
    DataRefDef<float, 9> global_damping;
    // Muscle friction (float data, 0 while null).
    DataRefDef<float, 9> muscle_friction;
    // Air friction (float data, 0 while null).
    DataRefDef<float, 9> air_friction;
    // Global pin switch (bool data, false while null).
    DataRefDef<bool, 5> global_pin;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
