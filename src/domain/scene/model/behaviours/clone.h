#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The object that its object was cloned from.
class Clone : public Behaviour {
public:
    Clone();
    ~Clone() override;

    // Original.
    ObjectId original;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
