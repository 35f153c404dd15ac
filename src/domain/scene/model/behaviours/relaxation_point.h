#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A point of the point-and-frame relaxation system.
class RelaxationPoint : public Behaviour {
public:
    RelaxationPoint();
    ~RelaxationPoint() override;

    // Global position (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> global_position;
    // Cached global position (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> cached_global_position;
    // Is actual (bool setting, false while null).
    SettingRefDef<bool, 0> is_actual;
    // Is fixed (bool setting, false while null).
    SettingRefDef<bool, 0> is_fixed;
    // Set after relaxation (bool setting, false while null).
    SettingRefDef<bool, 0> set_after_relaxation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
