#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Switches on the axis display of its object.
class AxisOrientationView : public Behaviour {
public:
    AxisOrientationView();
    ~AxisOrientationView() override;

    // When true, the viewport's axis visualizer draws the object's three axes (X (bool setting, false while null).
    SettingRefDef<bool, 0> active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
