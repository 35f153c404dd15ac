#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Options of a rig element for the hinge connection that the rigging tool creates between it and its parent element.
class HingeSettings : public Behaviour {
public:
    HingeSettings();
    ~HingeSettings() override;

    // If this is enabled, a direction controller is added when a hinge connection is created for the prototype
    // component (bool data, false while null).
    DataRefDef<bool, 5> create_direction_controller;
    // This parameter should be enabled (or disabled) to flip the Direction controller (bool data, false while null).
    DataRefDef<bool, 5> direction_controller_is_right;
    // Sets the length of the direction controller (float data, 0 while null).
    DataRefDef<float, 9> direction_controller_length;
    // Should be enabled when you create a second Hinge connection in a row (i.e (bool data, false while null).
    DataRefDef<bool, 5> is_additional;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
