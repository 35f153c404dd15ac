#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A point of the point-and-frame relaxation system.
class RelaxationPoint : public Behaviour {
public:
    RelaxationPoint();
    ~RelaxationPoint() override;

    // The point's position in world space (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> global_position;
    // The point's reference position (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> cached_global_position;
    // When true, the point's current position is authoritative for this evaluation: the linearized solver holds the
    // point (like a fixed one) in its first (bool setting, false while null).
    SettingRefDef<bool, 0> is_actual;
    // When true, no solver moves the point (bool setting, false while null).
    SettingRefDef<bool, 0> is_fixed;
    // When true, the linearized solver neither writes the point's solved position into global_position nor marks that
    // data as changed by relaxation (its (bool setting, false while null).
    SettingRefDef<bool, 0> set_after_relaxation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
