#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// It marks its object as a locator.
class Locator : public Behaviour {
public:
    Locator();
    ~Locator() override;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
