#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Per-object pull-up multiplier of physics computations.
class PhysicsBody : public Behaviour {
public:
    PhysicsBody();
    ~PhysicsBody() override;

    // Pull-up multiplier of the body (float data, 1 while null).
    DataRefDef<float, 10> pull_up_multiplier;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
