#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class RigidBody;

// A joint point between two rigid bodies, given once in each body's local space.
class ConnectionPointTwoBody : public Behaviour {
public:
    ConnectionPointTwoBody();
    ~ConnectionPointTwoBody() override;

    // Rigid body first (a RigidBody).
    BehaviourRef<RigidBody> rigid_body_first;
    // Rigid body second (a RigidBody).
    BehaviourRef<RigidBody> rigid_body_second;
    // The same joint point in the local space of rigid_body_first and of rigid_body_second (relative to the body's
    // position and rotation) (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> pos_local_first;
    // The same joint point in the local space of rigid_body_first and of rigid_body_second (relative to the body's
    // position and rotation) (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> pos_local_second;
    // A world-space target for the joint point (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> pos_global_target;
    // Registered and stored; no reader in the system uses its value (bool data, true while null).
    DataRefDef<bool, 6> topological_connection;
    // Is fixed (bool setting, false while null).
    SettingRefDef<bool, 0> is_fixed;
    // Is actual (bool setting, false while null).
    SettingRefDef<bool, 0> is_actual;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
