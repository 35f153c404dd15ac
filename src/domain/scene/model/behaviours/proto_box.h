#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class Joint;

// A prototype box controller of a rig element, with the element's twist options.
class ProtoBox : public Behaviour {
public:
    ProtoBox();
    ~ProtoBox() override;

    // Twist id (a Joint).
    BehaviourRef<Joint> twist_id;
    // Twist strength (float data, 0 while null).
    DataRefDef<float, 9> twist_strength;
    // Twist axis (Vector3f data, (0, 1, 0) while null).
    DataRefDef<Vector3f, 2> twist_axis;
    // Twist uses joint rotation (bool data, false while null).
    DataRefDef<bool, 5> twist_uses_joint_rotation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
