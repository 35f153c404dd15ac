#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class TechnicalLinks;

// A prototype constraint between a rig element and the rig's root object.
class ProtoRootConstraint : public Behaviour {
public:
    ProtoRootConstraint();
    ~ProtoRootConstraint() override;

    // The constrained rig element; root is the object that acts as the root (a TechnicalLinks).
    BehaviourRef<TechnicalLinks> rig_element;
    // A plain model object id: its property carries only the "description" metadata, while rig_element also carries
    // "dest" (the TechnicalLinks type).
    ObjectId root;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
