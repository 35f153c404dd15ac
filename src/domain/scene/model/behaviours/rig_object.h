#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class RigInfo;

// Marks an object as part of a rig.
class RigObject : public Behaviour {
public:
    RigObject();
    ~RigObject() override;

    // Names the RigInfo of the rig that the carrying object belongs to (a RigInfo).
    BehaviourRef<RigInfo> rig_info;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
