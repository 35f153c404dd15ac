#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Stiffness, damping, friction and pinning of a ragdoll.
class Ragdoll : public Behaviour {
public:
    Ragdoll();
    ~Ragdoll() override;

    // local stiffness (float data, 0 while null).
    DataRefDef<float, 9> local_stiffness;
    // global stiffness (float data, 0 while null).
    DataRefDef<float, 9> global_stiffness;
    // local damping (float data, 0 while null).
    DataRefDef<float, 9> local_damping;
    // global damping (float data, 0 while null).
    DataRefDef<float, 9> global_damping;
    // muscle friction (float data, 0 while null).
    DataRefDef<float, 9> muscle_friction;
    // air friction (float data, 0 while null).
    DataRefDef<float, 9> air_friction;
    // global pin switch (bool data, false while null).
    DataRefDef<bool, 5> global_pin;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
