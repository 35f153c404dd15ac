#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Marks its object as a physics corrector.
class PhysicsCorrector : public Behaviour {
public:
    PhysicsCorrector();
    ~PhysicsCorrector() override;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
