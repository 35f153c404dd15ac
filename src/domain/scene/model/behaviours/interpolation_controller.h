#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Binds a group of model objects that always lie in the same interpolation layer.
class InterpolationController : public Behaviour {
public:
    InterpolationController();
    ~InterpolationController() override;

    // Object ids.
    std::vector<ObjectId> object_ids;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
