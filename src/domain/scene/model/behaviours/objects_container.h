#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A list of model objects.
class ObjectsContainer : public Behaviour {
public:
    ObjectsContainer();
    ~ObjectsContainer() override;

    // Ids.
    std::vector<ObjectId> ids;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
