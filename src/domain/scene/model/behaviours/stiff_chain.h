#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class ClassicChain;

// Marks a ClassicChain to be solved as a stiff chain.
class StiffChain : public Behaviour {
public:
    StiffChain();
    ~StiffChain() override;

    // Chain (a ClassicChain).
    BehaviourRef<ClassicChain> chain;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
