#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class TechnicalLinks;

// A prototype centre of mass of the rig.
class ProtoCenterOfMass : public Behaviour {
public:
    ProtoCenterOfMass();
    ~ProtoCenterOfMass() override;

    // Cms (ProtoCenterOfMass behaviours).
    std::vector<BehaviourRef<ProtoCenterOfMass>> cms;
    // Rbs (TechnicalLinks behaviours).
    std::vector<BehaviourRef<TechnicalLinks>> rbs;
    // Mass (float data, 0 while null).
    DataRefDef<float, 9> mass;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
