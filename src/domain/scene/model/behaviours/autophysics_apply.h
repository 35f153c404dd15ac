#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Per-object values used when an auto physics result is applied.
class AutoPhysicsApply : public Behaviour {
public:
    AutoPhysicsApply();
    ~AutoPhysicsApply() override;

    // Keep global rotation (float data, 0 while null).
    DataRefDef<float, 9> keep_global_rotation;
    // Keep global translation (float data, 0 while null).
    DataRefDef<float, 9> keep_global_translation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
