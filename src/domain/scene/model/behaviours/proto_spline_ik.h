#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class Joint;
class TechnicalLinks;

// A prototype spline IK over a chain of rig elements.
class ProtoSplineIk : public Behaviour {
public:
    ProtoSplineIk();
    ~ProtoSplineIk() override;

    // Lists the rig elements of one parent-to-child chain; joints lists the joints that the spline drives
    // (TechnicalLinks behaviours).
    std::vector<BehaviourRef<TechnicalLinks>> tech_links;
    // Joints (Joint behaviours).
    std::vector<BehaviourRef<Joint>> joints;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
