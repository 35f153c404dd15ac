#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Blending, damping and air friction of secondary motion.
class SecondaryMotion : public Behaviour {
public:
    SecondaryMotion();
    ~SecondaryMotion() override;

    // Local blending (float data, 0 while null).
    DataRefDef<float, 9> local_blending;
    // Global blending (float data, 0 while null).
    DataRefDef<float, 9> global_blending;
    // Damping (float data, 0 while null).
    DataRefDef<float, 9> damping;
    // Air friction (float data, 0 while null).
    DataRefDef<float, 9> air_friction;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
