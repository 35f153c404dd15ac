#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class TechnicalLinks;

// A prototype constraint between a rig element and the rig's root object.
class ProtoRootConstraint : public Behaviour {
public:
    ProtoRootConstraint();
    ~ProtoRootConstraint() override;

    // Rig element (a TechnicalLinks).
    BehaviourRef<TechnicalLinks> rig_element;
    // Root.
    ObjectId root;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
