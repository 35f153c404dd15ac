#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Per-object muscle stiffness used when penetrations are cleaned.
class CollisionPenetrationCleaning : public Behaviour {
public:
    CollisionPenetrationCleaning();
    ~CollisionPenetrationCleaning() override;

    // Muscle stiffness used when penetrations are cleaned (float data, 0 while null).
    DataRefDef<float, 9> muscle_stiffness;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
