#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The parameters of a limb direction controller.
class LimbDirection : public Behaviour {
public:
    LimbDirection();
    ~LimbDirection() override;

    // Length (float data, 0 while null).
    DataRefDef<float, 9> length;
    // Is right handed (bool data, false while null).
    DataRefDef<bool, 5> is_right_handed;
    // Is active (bool setting, false while null).
    SettingRefDef<bool, 0> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
