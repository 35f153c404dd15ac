#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The user's fix flag of an object; the viewport shows such objects as physic points.
class Fixation : public Behaviour {
public:
    Fixation();
    ~Fixation() override;

    // Refers to a bool Setting (bool setting, false while null).
    SettingRefDef<bool, 0> fixed;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
