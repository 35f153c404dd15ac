#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class ClassicChain;

// Sets the roll of every frame of an IK chain about its own axis, relative to the pole plane.
class OrthogonalAdditionalConstraint : public Behaviour {
public:
    OrthogonalAdditionalConstraint();
    ~OrthogonalAdditionalConstraint() override;

    // Chain (a ClassicChain).
    BehaviourRef<ClassicChain> chain;
    // Direction (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> direction;
    // Offsets (float data).
    std::vector<DataRef<float>> offsets;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
