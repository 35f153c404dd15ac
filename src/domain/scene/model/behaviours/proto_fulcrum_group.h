#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Marks an object as a prototype fulcrum group; the rigging tool's prototype fulcrum group Add and Remove actions
// attach and remove it.
class ProtoFulcrumGroup : public Behaviour {
public:
    ProtoFulcrumGroup();
    ~ProtoFulcrumGroup() override;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
