#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Display switch of a constraint object.
class ConstraintView : public Behaviour {
public:
    ConstraintView();
    ~ConstraintView() override;

    // Active (bool setting, false while null).
    SettingRefDef<bool, 0> active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
