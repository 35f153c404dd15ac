#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A rigid body: mass, global pose of its principal axes, moments of inertia and ellipsoid.
class RigidBody : public Behaviour {
public:
    RigidBody();
    ~RigidBody() override;

    // The rigid body this one hangs from (a RigidBody).
    BehaviourRef<RigidBody> parent_rigid_body;
    // Switch: combine this body with its parent body (bool setting, false while null).
    SettingRefDef<bool, 0> combine_with_parent;
    // Whether the body takes part in the relaxation solve (bool setting, false while null).
    SettingRefDef<bool, 0> active;
    // Global orientation of the body's principal axes (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rotation;
    // Principal moments of inertia about those axes (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> principal_moments;
    // Semi-axes of the body's ellipsoid along those axes (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> ellipsoid;
    // Global position of the body's centre (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> position;
    // Mass of the body (float data, 0 while null).
    DataRefDef<float, 9> mass;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
