#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class Joint;
class TechnicalLinks;

// A prototype neck IK.
class ProtoNeckIk : public Behaviour {
public:
    ProtoNeckIk();
    ~ProtoNeckIk() override;

    // Lists the rig elements of the neck, joints the neck's joints; axis (TechnicalLinks behaviours).
    std::vector<BehaviourRef<TechnicalLinks>> tech_links;
    // Joints (Joint behaviours).
    std::vector<BehaviourRef<Joint>> joints;
    // Axis (int data, 0 while null).
    DataRefDef<int, 7> axis;
    // Negate axis (bool data, false while null).
    DataRefDef<bool, 5> negate_axis;
    // Use offsets (bool data, false while null).
    DataRefDef<bool, 5> use_offsets;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
