#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A point controller with a swing, a direction and a twist, and with options for keys.
class PointLocalController : public Behaviour {
public:
    PointLocalController();
    ~PointLocalController() override;

    // Swing (float data, 0 while null).
    DataRefDef<float, 9> swing;
    // Direction (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> direction;
    // Twist (float data, 0 while null).
    DataRefDef<float, 9> twist;
    // Forward kinematic (bool setting, false while null).
    SettingRefDef<bool, 0> forward_kinematic;
    // PointLocalController's switches for the fixation of keys: whether the controller disregards key fixation (bool
    // setting, false while null).
    SettingRefDef<bool, 0> ignore_key_fixation;
    // PointLocalController's switches for the fixation of keys: whether the controller disregards key fixation (bool
    // setting, false while null).
    SettingRefDef<bool, 0> fixed_in_fk_keys;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
