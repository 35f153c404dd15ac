#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Marks its object as a physics point.
class PhysicsPoint : public Behaviour {
public:
    PhysicsPoint();
    ~PhysicsPoint() override;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
