#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class ClassicChain;

// Keeps an IK chain in the plane given by a pole direction.
class PoleConstraint : public Behaviour {
public:
    PoleConstraint();
    ~PoleConstraint() override;

    // Chain (a ClassicChain).
    BehaviourRef<ClassicChain> chain;
    // Direction (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> direction;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
