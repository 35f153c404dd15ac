#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Per-object values of the auto physics computation.
class AutoPhysics : public Behaviour {
public:
    AutoPhysics();
    ~AutoPhysics() override;

    // Frame weight (float data, 0 while null).
    DataRefDef<float, 9> frame_weight;
    // Rotation blending (float data, 0 while null).
    DataRefDef<float, 9> rotation_blending;
    // Vertical jerk (float data, 0 while null).
    DataRefDef<float, 9> vertical_jerk;
    // Horizontal jerk (float data, 0 while null).
    DataRefDef<float, 9> horizontal_jerk;
    // Priority frame (bool data, false while null).
    DataRefDef<bool, 5> priority_frame;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
