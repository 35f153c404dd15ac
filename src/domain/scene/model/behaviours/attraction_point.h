#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class RigidBody;

// Pulls a point of one rigid body towards a world-space target.
class AttractionPoint : public Behaviour {
public:
    AttractionPoint();
    ~AttractionPoint() override;

    // Rigid body (a RigidBody).
    BehaviourRef<RigidBody> rigid_body;
    // Pos global target (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> pos_global_target;
    // The point in the body's local space (relative to the body's position and rotation); pos_global_target: its target
    // in world space (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> pos_local_body;
    // True: the point is held at the target in both IK passes (bool setting, false while null).
    SettingRefDef<bool, 0> is_fixed;
    // Is actual (bool setting, false while null).
    SettingRefDef<bool, 0> is_actual;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
