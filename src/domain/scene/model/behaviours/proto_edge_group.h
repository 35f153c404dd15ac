#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Marks an object as a prototype edge group.
class ProtoEdgeGroup : public Behaviour {
public:
    ProtoEdgeGroup();
    ~ProtoEdgeGroup() override;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
